// The DOS keyboard buffer, waits and the speaker.
#pragma once

// ---- Keyboard: DOS buffer of bytes (character, or 0 then scan code).
int ReadKey();     // waits; 0..255
bool KeyPressed(); // a byte is waiting
void Delay(int milliseconds);
void Sound(int hertz);
void NoSound();
