// What scoring shows on the log window's row of the entry under the
// cursor: a new multiplier, the multiplier and points after an edit, a
// duplicate call in light red.
#pragma once

#include <string_view>

#include "log/qso_record.h"

// The multiplier a new entry brought, in the MULT column.
void ShowNewMult(const QsoRecord& entry);
// The multiplier and points of an edited entry scored again; a multiplier
// that moved to an earlier entry is blanked.
void ShowRescoredEntry(const QsoRecord& entry);
// The duplicate check as the entry loop shows it: the band/mode panel
// drawn, then a call (a partner's call) that IsDupeCall (IsDupeCall2)
// finds before the entry under the cursor is shown in light red there.
bool CheckDupeCall(std::string_view call);
bool CheckDupeCall2(std::string_view call2);
