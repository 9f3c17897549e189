/*
 * Compares file names, whole or against a pattern of * and ?, folding only a to z; other bytes
 * compare as they are.
 */
#include "platform/dos_names.h"

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool WildcardMatch(const char* pattern, const char* name) {
    for (;;) {
        if (*pattern == 0) return *name == 0;
        if (*pattern == '*') {
            // Tries each tail of the name, the empty one last: *.LOG meets A.LOG at the second
            // tail.
            for (const char* rest = name;; ++rest) {
                if (WildcardMatch(pattern + 1, rest)) return true;
                if (*rest == 0) return false;
            }
        }
        // A ? needs a character to stand for, so A? does not match A.
        if (*name == 0) return false;
        if (*pattern != '?' && Upper(*pattern) != Upper(*name)) return false;
        ++pattern;
        ++name;
    }
}

} // namespace

bool SameDosName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// The dot is an ordinary character here: *.* does not match a name without one.
bool DosNameMatches(const std::string& pattern, const std::string& name) {
    return WildcardMatch(pattern.c_str(), name.c_str());
}
