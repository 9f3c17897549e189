// What the feature keys and the receiver do to the entry under the cursor
// and to what new entries get.
#pragma once

#include <string_view>

void Beep();
void ShowProvinceHint(std::string_view text);
void WipeEntry();
void ChangeBand(int scanCode);
void ChangeMode(int scanCode);
void FollowReceiver(); // the receiver's latest band and mode, if it reported any
