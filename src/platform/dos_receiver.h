// The receiver under remote control, as reports the program takes.
#pragma once

// ---- The receiver under remote control (ravnlog --rig): the band and mode
// it is tuned to, as reports that wait until the program takes them.
struct ReceiverReport {
    int band = 0; // BandIndex 1..6 the receiver has moved into; 0: no change
    int mode = 0; // ModeIndex 1..2; 0: no change
};
// True, with every change since the last report taken, when there is one.
bool TakeReceiverReport(ReceiverReport& report);
bool ReceiverReportWaiting();
// The link to the receiver was lost, or is back: each told once.
enum class ReceiverNote { None, Lost, Back };
ReceiverNote TakeReceiverNote();
// ReadKey, but ReceiverChanged when no key waits and a receiver report does.
constexpr int ReceiverChanged = -1;
int ReadKeyOrReceiver();
