// The setup form of a new contest.
#pragma once

void RunSetupForm();
void DrawSetupFrame();
[[noreturn]] void AbortProgram();
