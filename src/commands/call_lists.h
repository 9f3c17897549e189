// The partial check and the worked-before list in the bottom panel.
#pragma once

#include <string>
#include <string_view>

// Lists the logged calls holding the text, then in the cells left free the
// known calls (MASTER.SCP) holding it. Each call narrows the answer of the
// last one whose text the new text holds: between two calls only the
// entry being edited may change.
void PartialCheck(std::string_view text);
// A new field: what the last partial checks found no longer counts.
void ForgetPartialCheck();
void WorkedBeforeList(std::string_view text);
std::string PadTo14(std::string_view text);
