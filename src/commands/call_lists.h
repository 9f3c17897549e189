// The partial check and the worked-before list in the bottom panel.
#pragma once

#include <string>
#include <string_view>

// Lists the logged calls holding the text, then in the cells left free the
// known calls (MASTER.SCP) holding it. Each call narrows the answer of the
// last one whose text the new text holds: between two calls (until
// ForgetPartialCheck) only the entry being edited may change.
void PartialCheck(std::string_view text);
// What the last partial checks found and gathered no longer counts (the
// log may have changed); the next check reads the log again.
void ForgetPartialCheck();
// A new field: the same, and the log read now, at the key that opened the
// field, so that its checks read only the entries that may match.
void PreparePartialCheck();
void WorkedBeforeList(std::string_view text);
std::string PadTo14(std::string_view text);
