// The keys of the PC's keyboard as the key decoder gives them out, from the
// names and characters the terminal's sequences stand for: an ordinary key
// is its character, an extended key 0 and its scan code. Private to the
// key decoder.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc_keys.h"

// Modifier bits as xterm (parameter value less one) and kitty carry them.
constexpr int ModShift = 1;
constexpr int ModAlt = 2;
constexpr int ModCtrl = 4;
constexpr int ModMask = ModShift | ModAlt | ModCtrl;

using Output = std::vector<uint8_t>;

// A named key with the modifiers `mods`.
void PutNamedKey(PcKey key, int mods, Output& out);
// The key of a CSI or SS3 final letter; false when the letter is none.
// Lower-case letters (urxvt's arrows) add `lowerCaseMods`.
bool PutLetterKey(unsigned char final, int mods, int lowerCaseMods, Output& out);
// The key of CSI number ~ (or urxvt's ^ $ @), if any.
void PutTildeKey(int number, int mods, Output& out);
// A keypad key in application mode: SS3 and a letter.
void PutSs3KeypadKey(unsigned char final, int mods, Output& out);
// A key of kitty's CSI code u.
void PutKittyKey(int code, int mods, Output& out);
// A typed character as the PC's keyboard buffer holds it: its code page 437
// byte, or nothing when code page 437 has no such character.
void PutCharacter(char32_t cp, Output& out);
// The key that makes character cp, pressed with the modifiers `mods`.
void PutCharacterKey(char32_t cp, int mods, Output& out);
// A byte the terminal sent on its own, outside any sequence.
void PutPlainByte(unsigned char b, Output& out);
