/*
 * Makes contest data that comes out the same on every run, since each random generator here has a
 * fixed seed. A list of calls is read or made up first; single entries are then drawn from it by
 * their index, and a log is those entries from 1 on, turned into records. As an entry depends only
 * on its index and the list, a caller can type entry 2901 after a log of 2900 and go on with the
 * same contest.
 */
#include "bench/contest_log.h"

#include <fstream>
#include <random>

#include "log/qso_record.h"
#include "scoring/call_checks.h"
#include "support/harness.h"

namespace {

const char* const CallsFile = "/usr/share/hamradio-files/MASTER.SCP";
const char* const HomeHeads[] = {"SP", "SQ", "SN", "SO", "3Z", "HF", "SR"};
const char* const Provinces = "BCDFGJKLMOPRSUWZ";

std::string HomeCall(std::mt19937& random) {
    static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The 7 is the length of HomeHeads, as the 16 used with Provinces is its length; change them
    // together.
    std::string call = HomeHeads[random() % 7];
    call += std::to_string(random() % 10);
    for (int i = 0, n = 2 + static_cast<int>(random() % 2); i < n; ++i) call += letters[random() % letters.size()];
    return call;
}

} // namespace

std::vector<std::string> ContestCalls(const std::string& prefixListPath) {
    std::vector<std::string> calls;
    std::ifstream in(CallsFile);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        calls.push_back(line.substr(0, 14));
    }
    // A file that is absent or holds no calls leaves the list empty and falls through to the
    // made-up calls.
    if (!calls.empty()) return calls;
    // Each line of the list: points, name, then its prefixes between commas.
    std::vector<std::string> prefixes;
    std::ifstream list(prefixListPath);
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '*') continue;
        std::size_t at = line.find(',');
        // Only text with a comma on both sides is taken: "X,SP,SQ," gives SP and SQ, "X,SP,SQ"
        // only SP. Empty items are skipped, which the call.back() below relies on.
        while (at != std::string::npos) {
            const std::size_t next = line.find(',', at + 1);
            if (next == std::string::npos) break;
            if (next > at + 1) prefixes.push_back(line.substr(at + 1, next - at - 1));
            at = next;
        }
    }
    // Also reached when the list cannot be opened, as with an empty path.
    if (prefixes.empty()) prefixes = {"DL", "G", "OK", "K", "JA"};
    std::mt19937 random(1);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < 20000; ++i) {
        std::string call = prefixes[random() % prefixes.size()];
        // A prefix that ends in a digit already has its number: SP9 becomes SP9ABC, DL becomes
        // DL4ABC.
        if (call.back() < '0' || call.back() > '9') call += std::to_string(random() % 10);
        for (int c = 0; c < 3; ++c) call += letters[random() % letters.size()];
        calls.push_back(call.substr(0, 14));
    }
    return calls;
}

TypedEntry ContestEntry(int index, const std::vector<std::string>& calls) {
    // The product wraps at 32 bits; the odd factor keeps the seeds of different indexes different.
    std::mt19937 random(static_cast<unsigned>(index) * 2654435761U);
    TypedEntry entry;
    if (index % 8 == 0) {
        entry.call = HomeCall(random);
        entry.ctrl = std::string(1, Provinces[random() % 16]);
    } else {
        // `calls` must not be empty, or the remainder divides by zero.
        entry.call = calls[random() % calls.size()];
        // The list of calls holds home stations too; theirs is a province,
        // or the entry would not complete.
        const unsigned exchange = random();
        entry.ctrl = IsHomeCall(entry.call) ? std::string(1, Provinces[exchange % 16])
                                            : std::to_string(1 + exchange % 999);
    }
    entry.call2 = index % 3 == 0 ? HomeCall(random) : calls[random() % calls.size()];
    return entry;
}

std::string ContestLog(int entries, const std::vector<std::string>& calls) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(entries) * sizeof(QsoRecord));
    for (int i = 1; i <= entries; ++i) {
        const TypedEntry entry = ContestEntry(i, calls);
        // The bands in runs, as a contest is worked; the mode changes less often.
        const int band = 1 + (i / 97) % BandCount;
        const int mode = 1 + (i / 331) % ModeCount;
        std::string ctrl = entry.ctrl;
        // Numbers get leading zeros, 7 becoming 007; a province letter stays as it is.
        if (ctrl.size() < 3 && ctrl[0] >= '0' && ctrl[0] <= '9') ctrl.insert(0, 3 - ctrl.size(), '0');
        // Three entries a minute from 12:00, wrapping at midnight: entry 2900 gives 1686 minutes,
        // logged as 0406.
        const int minutes = 12 * 60 + i / 3;
        char utc[8];
        std::snprintf(utc, sizeof utc, "%02d%02d", minutes / 60 % 24, minutes % 60);
        bytes += RecordBytes(MakeRecord(i, "010624", utc, BandLabels[band], entry.call, entry.call2, ctrl,
                                        ModeLetters[mode], "", 0));
    }
    return bytes;
}

void CopyWholeFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}

void WriteContestFolder(const std::string& folder, const std::string& prefixListPath, int entries,
                        const std::vector<std::string>& calls) {
    // The folder must exist already, as opening a stream does not create it.
    CopyWholeFile(prefixListPath, folder + "/ZOVIDA.DAT");
    std::ofstream(folder + "/TEST.PAR", std::ios::binary) << ParText("SP9XYZ");
    std::ofstream(folder + "/TEST.LOG", std::ios::binary) << ContestLog(entries, calls);
}
