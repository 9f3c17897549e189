// Cost of one poll of the receiver over a real TCP connection on this
// machine: the questions sent, the answer of a receiver that stays on one
// frequency read and parsed, no change reported; and the parse alone.
#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/rig_link.h"
#include "rig/rig_protocol.h"

namespace {

int64_t FakeMicros = 0;
int64_t FakeMono() { return FakeMicros; }

const std::string Answer = "7025000\nCW\n500\n";

void BM_RigPollOverTcp(benchmark::State& state) {
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(server, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(server, 1) != 0 ||
        getsockname(server, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        state.SkipWithError("no local port");
        return;
    }
    Backend.monoMicros = FakeMono;
    FakeMicros = 1000000000;
    std::string error;
    if (!StartReceiverLink("127.0.0.1:" + std::to_string(ntohs(address.sin_port)), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    ServiceReceiverLink(); // connects
    const int receiver = accept(server, nullptr, nullptr);
    FakeMicros += RigPollMs * 1000;
    ServiceReceiverLink(); // the connection is up: asks
    char request[64];
    // The first answer is a change; every poll measured after it is not.
    auto answerOnePoll = [&] {
        if (recv(receiver, request, sizeof request, MSG_DONTWAIT) <= 0) return false;
        return write(receiver, Answer.data(), Answer.size()) == static_cast<ssize_t>(Answer.size());
    };
    bool ok = answerOnePoll();
    // Let the connection settle before measuring.
    FakeMicros += RigPollMs * 1000;
    ServiceReceiverLink();
    ReceiverReport report;
    TakeReceiverReport(report);
    for (auto _ : state) {
        ok = ok && answerOnePoll();
        FakeMicros += RigPollMs * 1000;
        ServiceReceiverLink(); // reads and parses the answer, asks again
    }
    if (!ok) state.SkipWithError("the receiver's side failed");
    if (TakeReceiverReport(report)) state.SkipWithError("a change was reported");
    ResetReceiver();
    close(receiver);
    close(server);
}
BENCHMARK(BM_RigPollOverTcp);

void BM_RigAnswerParse(benchmark::State& state) {
    RigReader reader;
    RigFollow follow;
    FollowAnswer(follow, RigAnswer{7025000, "CW"});
    for (auto _ : state) {
        StartRigAnswer(reader);
        FeedRigAnswer(reader, Answer);
        benchmark::DoNotOptimize(FollowAnswer(follow, reader.answer));
    }
}
BENCHMARK(BM_RigAnswerParse);

} // namespace
