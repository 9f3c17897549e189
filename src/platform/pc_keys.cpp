// The names of the keys in the headless scripts, made from the tables of
// the PC keyboard.
#include "platform/pc_keys.h"

namespace {

struct ModifierPrefix {
    std::string_view prefix;
    PcModifier modifier;
};
constexpr ModifierPrefix ModifierPrefixes[] = {
    {"Shift-", PcModifier::Shift},
    {"Ctrl-", PcModifier::Ctrl},
    {"Alt-", PcModifier::Alt},
};

// The control character Ctrl gives with a letter.
constexpr int CtrlLetterMask = 0x1F;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

int KeyCodeNamed(std::string_view name) {
    if (name == "Space") return KeySpace;
    PcModifier modifier = PcModifier::None;
    // At most one prefix is taken off: Ctrl-Alt-X leaves Alt-X, which matches nothing below and
    // gives -1.
    for (const ModifierPrefix& entry : ModifierPrefixes)
        if (name.size() > entry.prefix.size() && name.starts_with(entry.prefix)) {
            modifier = entry.modifier;
            name.remove_prefix(entry.prefix.size());
            break;
        }
    for (std::size_t key = 0; key < std::size(NamedKeys); ++key)
        if (NamedKeys[key].name == name) {
            // The index serves as the PcKey, so table and enum must keep the same order. A 0 in
            // the table (Alt-KP5) becomes -1.
            const int code = KeyCodeOf(static_cast<PcKey>(key), modifier);
            return code != 0 ? code : -1;
        }
    if (name.size() != 1) return -1;
    // Either case gives the same code: C is 43h and c is 63h, both 3 under the mask.
    if (modifier == PcModifier::Ctrl && IsLetter(name[0])) return name[0] & CtrlLetterMask;
    if (modifier == PcModifier::Alt) {
        // Alt-1: typing scan 02h becomes 78h, so the code is 7800h.
        if (const int scan = AltScan(static_cast<unsigned char>(name[0])); scan != 0) return Extended(scan);
    }
    return -1;
}
