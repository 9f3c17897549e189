// A receiver that misbehaves, for the tmux tests of the receiver link:
//   fake_rig_prog MODE PORTFILE COUNTFILE
// listens on a free port of 127.0.0.1, writes the port to PORTFILE and
// serves one connection after another, writing to COUNTFILE how many it
// has taken: "silent" accepts and never answers, "close" accepts and hangs
// up at once, "flood" sends garbage until the other side goes. "follow"
// answers as rigctld does, on 40 m CW, and moves to 20 m when the sixth
// question for the frequency comes, at once: the time of that answer
// (CLOCK_REALTIME, nanoseconds) goes into PORTFILE.moved.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int QuestionsBeforeTheMove = 5;

long long RealtimeNanos() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Answers each line as it comes, until the other side goes.
void Follow(int client, const std::string& movedFile) {
    const int one = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int frequencyQuestions = 0;
    std::string line;
    char buffer[256];
    for (ssize_t got; (got = read(client, buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] != '\n') {
                line.push_back(buffer[i]);
                continue;
            }
            std::string answer = "RPRT -11\n";
            const bool moving = line == "f" && ++frequencyQuestions == QuestionsBeforeTheMove + 1;
            if (line == "f") answer = frequencyQuestions > QuestionsBeforeTheMove ? "14025000\n" : "7025000\n";
            if (line == "m") answer = "CW\n500\n";
            line.clear();
            if (write(client, answer.data(), answer.size()) < 0) return;
            if (!moving) continue;
            if (FILE* file = std::fopen(movedFile.c_str(), "w")) {
                std::fprintf(file, "%lld\n", RealtimeNanos());
                std::fclose(file);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fake_rig_prog silent|close|flood|follow PORTFILE COUNTFILE\n");
        return 2;
    }
    const std::string mode = argv[1];
    signal(SIGPIPE, SIG_IGN);
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(server, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(server, 4) != 0 ||
        getsockname(server, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("fake_rig_prog");
        return 1;
    }
    if (FILE* file = std::fopen(argv[2], "w")) {
        std::fprintf(file, "%d\n", ntohs(address.sin_port));
        std::fclose(file);
    }
    std::vector<int> silent; // kept open, never answered
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>(i * 37 % 256));
    const std::string countFile = argv[3];
    const std::string countWriting = countFile + ".new";
    int taken = 0;
    for (;;) {
        const int client = accept(server, nullptr, nullptr);
        if (client < 0) continue;
        ++taken;
        // Whole or not at all for the reader: written aside, then renamed.
        if (FILE* file = std::fopen(countWriting.c_str(), "w")) {
            std::fprintf(file, "%d\n", taken);
            std::fclose(file);
            std::rename(countWriting.c_str(), countFile.c_str());
        }
        if (mode == "silent") {
            silent.push_back(client);
        } else if (mode == "follow") {
            Follow(client, std::string(argv[2]) + ".moved");
            close(client);
        } else if (mode == "flood") {
            while (write(client, garbage.data(), garbage.size()) > 0) {
            }
            close(client);
        } else {
            close(client);
        }
    }
}
