// Writes a contest of many entries for the reader tests: TEST.PAR and
// TEST.LOG in the current folder, and expected.tsv with what every entry
// is, field by field, in plain terms:
//   call  call2  ctrl  year(4 digits)  month  day  hour  minute  band(m)  mode
// The year in expected.tsv is the one the entry was heard in; the stored
// date keeps only its last two digits.
//   readers_export_prog ENTRIES
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "log/qso_record.h"

namespace {

struct Band {
    const char* label;
    int metres;
};
const Band Bands[] = {{"160", 160}, {"80 ", 80}, {"40 ", 40}, {"20 ", 20}, {"15 ", 15}, {"10 ", 10}};

const char* const HomeCalls[] = {"SP9ABC", "SQ5XYZ", "SN0HQ", "SO1AA/P", "3Z6V", "HF9D", "SR7ZZ"};
const char* const ForeignCalls[] = {"DL1ABC", "G3XYZ/P", "OK2RZ", "K1ABC/QRP", "JA1YAA", "VE3/DL5AB",
                                    "OH0Z", "EA8/G4ABC", "W1AW", "2E0AAA", "F/ON4UN/P", "9A1A"};
const char* const Partners[] = {"DL0XX", "SP3KEY", "IK2QEI", "UA9CDC", "LZ1ABC/2", "YL2KL"};
const char Provinces[] = "BCDFGJKLMOPRSUWZ";

std::string Two(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const int entries = argc > 1 ? std::atoi(argv[1]) : 300;
    std::ofstream par("TEST.PAR", std::ios::binary);
    par << "SP9XYZ\r\nMIX\r\nJAN KOWALSKI\r\nUL. DLUGA 1, KRAKOW\r\n\r\nSINGLE-OP\r\n0\r\nFALSE\r\n";
    std::ofstream log("TEST.LOG", std::ios::binary);
    std::ofstream expected("expected.tsv", std::ios::binary);

    for (int i = 0; i < entries; ++i) {
        const Band& band = Bands[i % 6];
        const bool cw = (i / 6) % 2 == 0;
        const bool home = i % 5 == 0;
        // Mostly this century, a few from the nineties, and the leap day.
        int year = i % 37 == 5 ? 1990 + i % 10 : 2000 + i % 60;
        int month = 1 + i % 12;
        int day = 1 + (i * 7) % 28;
        if (i == 29) {
            year = 2024;
            month = 2;
            day = 29;
        }
        if (i == 31) {
            month = 12;
            day = 31;
        }
        const int hour = (i * 5) % 24;
        const int minute = (i * 13) % 60;
        const std::string call = home ? HomeCalls[i % 7] : ForeignCalls[i % 12];
        const std::string call2 = Partners[i % 6];
        const std::string ctrl = home ? std::string(1, Provinces[i % 16]) : Two(i % 100 + 1).insert(0, "0");

        QsoRecord record;
        std::memset(&record, 0, sizeof record);
        char number[12];
        std::snprintf(number, sizeof number, "%4d", i + 1);
        record.Nr = number;
        record.Date = Two(day) + Two(month) + Two(year % 100);
        record.Utc = Two(hour) + Two(minute);
        record.Band = band.label;
        record.Call = call;
        record.Call2 = call2;
        record.Ctrl = ctrl;
        record.Mode = cw ? "C" : "S";
        record.Mult = home ? ctrl : "";
        record.Points = home ? 3 : 1;
        log.write(reinterpret_cast<const char*>(&record), sizeof record);

        expected << call << '\t' << call2 << '\t' << ctrl << '\t' << year << '\t' << Two(month) << '\t' << Two(day)
                 << '\t' << Two(hour) << '\t' << Two(minute) << '\t' << band.metres << '\t' << (cw ? "CW" : "SSB")
                 << '\n';
    }
    return 0;
}
