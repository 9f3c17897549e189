// Writes a scored contest for the report tests: TEST.PAR and TEST.LOG in the
// current folder, scored by the program's own rules against the ZOVIDA.DAT
// found there.
//   report_log_prog bars              the bars of the browser test: 10 entries
//                                     on 20 m from 12:00, then 3 on 40 m and
//                                     5 on 20 m from 12:30 (1 Jun 2024)
//   report_log_prog contest ENTRIES   a 24-hour contest from 30 Jun 2024 12:00
//                                     UTC: rate and bands as the day goes,
//                                     both modes, two breaks, duplicates
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "log/log_file.h"
#include "log/log_table.h"
#include "log/qso_record.h"
#include "scoring/call_checks.h"
#include "scoring/prefix_table.h"

namespace {

struct Planned {
    long minute; // from 00:00 of the first day
    int band, mode;
    std::string call, ctrl;
};

const char* const Foreign[] = {"DL", "G",  "OK", "OM", "HA", "YO", "LZ", "UR", "ES", "YL", "LY", "OH",
                               "SM", "LA", "OZ", "PA", "ON", "F",  "EA", "I",  "HB9", "OE", "S5", "9A",
                               "K",  "W",  "VE", "JA", "UA", "4X", "ZS", "PY", "LU", "VK", "DJ", "IK"};
const char Provinces[] = "BCDFGJKLMOPRSUWZ";

std::string Two(long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%02ld", value);
    return text;
}

std::string Letters(std::mt19937& random, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('A' + random() % 26);
    return text;
}

// Entries per minute at a minute of the contest (0 = 12:00): a busy start,
// a quiet night, a last push, and nothing in the two breaks.
double Intensity(long m) {
    if ((m >= 310 && m < 355) || (m >= 870 && m < 1000)) return 0;
    const double hours = m / 60.0;
    return 1.0 + 1.4 * std::exp(-hours / 2.5) + 0.6 * std::cos(hours / 24.0 * 2 * M_PI) +
           (hours > 22 ? 0.8 : 0.0);
}

// The bands a listener would be on at that hour of the day (UTC).
int BandAt(long m, std::mt19937& random) {
    static const int byHour[24][2] = {{1, 2}, {1, 2}, {2, 1}, {2, 3}, {2, 3}, {3, 2}, {3, 4}, {4, 3},
                                      {4, 5}, {5, 4}, {5, 6}, {4, 6}, {4, 5}, {4, 5}, {5, 4}, {4, 3},
                                      {3, 4}, {3, 4}, {3, 2}, {2, 3}, {2, 3}, {2, 1}, {1, 2}, {1, 2}};
    const int hour = static_cast<int>((12 + m / 60) % 24);
    return byHour[hour][random() % 4 == 0 ? 1 : 0];
}

std::vector<Planned> Contest(int entries) {
    std::mt19937 random(7);
    std::vector<double> cumulative{0};
    for (long m = 0; m < 1440; ++m) cumulative.push_back(cumulative.back() + Intensity(m));
    std::vector<Planned> plan;
    std::vector<std::string> heard;
    long m = 0;
    for (int i = 0; i < entries; ++i) {
        const double target = (i + 0.5) / entries * cumulative.back();
        while (cumulative[m + 1] < target) ++m;
        Planned p;
        p.minute = 12 * 60 + m;
        p.band = BandAt(m, random);
        p.mode = (m / 180) % 2 == 0 ? 1 : 2;
        if (!heard.empty() && random() % 20 == 0) {
            p.call = heard[random() % heard.size()];
        } else if (random() % 6 == 0) {
            p.call = std::string(random() % 2 ? "SP" : "SQ") + std::to_string(random() % 10) +
                     Letters(random, 2 + static_cast<int>(random() % 2));
        } else {
            p.call = std::string(Foreign[random() % std::size(Foreign)]) + std::to_string(random() % 10) +
                     Letters(random, 1 + static_cast<int>(random() % 3));
        }
        heard.push_back(p.call);
        p.ctrl = IsHomeCall(p.call) ? std::string(1, Provinces[random() % 16]) : Two(1 + random() % 999);
        if (p.ctrl.size() < 3 && !IsHomeCall(p.call)) p.ctrl.insert(0, 3 - p.ctrl.size(), '0');
        plan.push_back(p);
    }
    return plan;
}

std::vector<Planned> Bars() {
    std::vector<Planned> plan;
    for (int i = 0; i < 10; ++i) plan.push_back({12 * 60 + i % 10, 4, 1, "DL" + std::to_string(i) + "AB", "001"});
    for (int i = 0; i < 3; ++i) plan.push_back({12 * 60 + 30 + i, 3, 2, "OK" + std::to_string(i) + "XY", "002"});
    for (int i = 0; i < 5; ++i) plan.push_back({12 * 60 + 35 + i, 4, 1, "G" + std::to_string(i) + "ABC", "003"});
    return plan;
}

} // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    if (kind != "bars" && kind != "contest") {
        std::fprintf(stderr, "usage: report_log_prog bars | contest ENTRIES\n");
        return 2;
    }
    const std::vector<Planned> plan = kind == "bars" ? Bars() : Contest(argc > 2 ? std::atoi(argv[2]) : 1500);
    // The bars are on 1 Jun 2024, the contest from 30 Jun 2024 into July.
    const int day = kind == "bars" ? 1 : 30;
    const int month = 6;

    LoadPrefixTable();
    AllocateLog();
    ClearScoring();
    for (std::size_t i = 0; i < plan.size() && static_cast<int>(i) < MaxLogEntries; ++i) {
        const Planned& p = plan[i];
        const int index = static_cast<int>(i) + 1;
        QsoRecord& record = LogEntry(index);
        const long dayOffset = p.minute / 1440;
        const long inDay = p.minute % 1440;
        const bool nextMonth = day + dayOffset > 30;
        record.Date = Two(nextMonth ? day + dayOffset - 30 : day + dayOffset) + Two(nextMonth ? month + 1 : month) + "24";
        record.Utc = Two(inDay / 60) + Two(inDay % 60);
        record.Band = BandLabels[p.band];
        record.Call = p.call;
        record.Call2 = "SP" + std::to_string(index % 10) + "KEY";
        record.Ctrl = p.ctrl;
        record.Mode = ModeLetters[p.mode];
        Log.CurrentBand = p.band;
        ScoreNewEntry(index);
        Log.NextIndex = index + 1;
    }
    std::ofstream par("TEST.PAR", std::ios::binary);
    par << "SP9XYZ\r\nMIX\r\nJAN KOWALSKI\r\nUL. DLUGA 1, KRAKOW\r\n\r\nSINGLE-OP\r\n1966050\r\nFALSE\r\n";
    std::ofstream("TEST.LOG", std::ios::binary) << LogFileImage();
    return 0;
}
