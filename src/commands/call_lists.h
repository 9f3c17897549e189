// The partial check and the worked-before list in the bottom panel.
#pragma once

#include <string>
#include <string_view>

// Lists the logged calls holding the text, then in the cells left free the
// known calls (MASTER.SCP) holding it, then the calls one edit from it.
// The log's calls are found through their index (log/log_call_index.h),
// which follows the entries logged and the entry edited under the cursor.
void PartialCheck(std::string_view text);
// What the last partial checks found and gathered no longer counts (the
// log may have changed anywhere); the next check indexes the log again.
void ForgetPartialCheck();
// A new field: the index brought up to the log at the key that opened the
// field, so that its checks find it ready.
void PreparePartialCheck();
void WorkedBeforeList(std::string_view text);
std::string PadTo14(std::string_view text);
