// The receiver's socket watched by the waits, over a real loopback
// connection and the headless console's clock: the answer is taken when a
// wait says it came, at the virtual moment of the question, not when the
// next questions are due half a second later.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "headless/headless.h"
#include "platform/dos.h"
#include "platform/rig_link.h"

namespace {

// A listening socket on a free loopback port, closed with the object.
struct Listener {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    Listener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(listen(fd, 1), 0);
        EXPECT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port = ntohs(address.sin_port);
    }
    ~Listener() { close(fd); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
};

bool Readable(int fd) {
    pollfd wanted{fd, POLLIN, 0};
    return poll(&wanted, 1, 5000) == 1;
}

TEST(ReceiverWait, TheAnswerIsTakenWhenTheWaitSaysItCame) {
    const Listener receiver;
    HeadlessStart(0);
    std::string error;
    ASSERT_TRUE(StartReceiverLink("127.0.0.1:" + std::to_string(receiver.port), error)) << error;
    EXPECT_EQ(ReceiverWaitHandle(), -1) << "nothing asked yet";
    // Connected and asked at the waits that come anyway.
    for (int ms = 0; ms < 3000 && ReceiverWaitHandle() == -1; ms += 100) HeadlessAdvance(100);
    const intptr_t watched = ReceiverWaitHandle();
    ASSERT_NE(watched, -1) << "no question out";
    const int client = accept(receiver.fd, nullptr, nullptr);
    ASSERT_GE(client, 0);
    char question[16];
    ASSERT_EQ(read(client, question, sizeof question), 4);
    EXPECT_EQ(std::string(question, 4), "f\nm\n");
    const int64_t askedAt = HeadlessMonoMicros();
    const std::string answer = "14025000\nUSB\n2400\n";
    ASSERT_EQ(write(client, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    ASSERT_TRUE(Readable(static_cast<int>(watched)));

    // A wait that the socket did not end reads nothing before the next
    // questions are due.
    ServiceReceiverLink();
    EXPECT_FALSE(ReceiverReportWaiting());
    ReceiverAnswerArrived();
    ServiceReceiverLink();
    ReceiverReport report;
    ASSERT_TRUE(TakeReceiverReport(report));
    EXPECT_EQ(report.band, 4);
    EXPECT_EQ(report.mode, 1);
    EXPECT_EQ(HeadlessMonoMicros(), askedAt);
    EXPECT_EQ(ReceiverWaitHandle(), -1) << "nothing awaited until the next questions";
    close(client);
    ResetReceiver();
}

} // namespace
