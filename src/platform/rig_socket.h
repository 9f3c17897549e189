// The one TCP socket of the receiver link, on the system's own calls:
// non-blocking, every call returning at once. Private to src/platform.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rig/rig_protocol.h"

// A resolved address, as the system's calls take it.
struct RigAddress {
    unsigned char bytes[128];
    int length;
    int family;
};

// Looks HOST and port up once; false with the reason when it cannot be found.
bool LookUpRigAddresses(const std::string& host, int port, std::vector<RigAddress>& addresses,
                        std::string& error);

// Starts connecting the socket to `to` (any socket open before is closed).
RigConnect RigSocketConnect(const RigAddress& to);
// Pending while the connection is on its way; Failed closes the socket.
RigConnect RigSocketConnected();
bool RigSocketOpen();
// What a wait watches for bytes: the descriptor on POSIX, an event the
// socket sets on Windows; -1 without a socket.
intptr_t RigSocketWaitHandle();
bool RigSocketSend(std::string_view bytes);   // all of them, or false
int RigSocketReceive(char* buffer, int capacity); // bytes, 0 for none yet, -1 closed or broken
void RigSocketClose();
