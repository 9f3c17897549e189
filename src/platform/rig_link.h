// The link to a receiver under remote control: a Hamlib rigctld (or a
// program that speaks its protocol) over TCP, asked from the program's own
// waits, never waited for.
#pragma once

#include <cstdint>
#include <string>

#include "rig/rig_protocol.h"

// Looks up HOST[:PORT] (port 4532 when none is given) and lets the waits
// connect to it from now on. False with the reason when the text is no
// host and port or the host cannot be found.
bool StartReceiverLink(const std::string& hostAndPort, std::string& error);

// Called from every wait: does what the link has due.
void ServiceReceiverLink();
// Milliseconds until the link must have a wake-up for what it has due, a
// little after it is due; -1 without a link.
int MillisecondsToReceiver();
// What a wait watches besides the keys while an answer is awaited (the
// socket's descriptor on POSIX, its event on Windows), -1 the rest of the
// time; a wait it ended calls ReceiverAnswerArrived.
intptr_t ReceiverWaitHandle();
void ReceiverAnswerArrived();

// An answer as if the receiver had given it (the headless console's <rig:>).
void PostRigAnswer(const RigAnswer& answer);
void PostReceiverNote(RigNote note);
// No link, nothing waiting.
void ResetReceiver();
