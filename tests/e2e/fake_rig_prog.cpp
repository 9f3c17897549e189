// A receiver that misbehaves, for the tmux tests of the receiver link:
//   fake_rig_prog MODE PORTFILE COUNTFILE
// listens on a free port of 127.0.0.1, writes the port to PORTFILE and
// serves one connection after another, writing to COUNTFILE how many it
// has taken: "silent" accepts and never answers, "close" accepts and hangs
// up at once, "flood" sends garbage until the other side goes.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fake_rig_prog silent|close|flood PORTFILE COUNTFILE\n");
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
        } else if (mode == "flood") {
            while (write(client, garbage.data(), garbage.size()) > 0) {
            }
            close(client);
        } else {
            close(client);
        }
    }
}
