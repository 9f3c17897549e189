// `ravnlog --report`: the numbers on the page against the log they come
// from, for a table of small logs; the same score as the statistics panel
// and the Cabrillo entry; the refusals of the exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "entry/startup.h"
#include "exports/export_command.h"
#include "exports/report_command.h"
#include "exports/report_figures.h"
#include "exports/report_text.h"
#include "log/log_table.h"
#include "log/qso_record.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "platform/state_resets.h"
#include "support/harness.h"

namespace {

// The text of the element with the id, its tags taken out and its cells
// joined by "|": <tr id="band-20"><th>20 m</th><td>2</td> gives "20 m|2".
std::string ById(const std::string& page, const std::string& id) {
    const std::size_t at = page.find("id=\"" + id + "\"");
    if (at == std::string::npos) return "(no " + id + ")";
    const std::size_t open = page.rfind('<', at);
    const std::string tag = page.substr(open + 1, page.find_first_of(" >", open) - open - 1);
    const std::size_t end = page.find("</" + tag + ">", at);
    const std::string inner = page.substr(page.find('>', at) + 1, end - page.find('>', at) - 1);
    std::string text;
    bool inTag = false;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '<') {
            inTag = true;
            const bool cell = inner.compare(i, 3, "<td") == 0 || inner.compare(i, 3, "<th") == 0;
            if (!text.empty() && text.back() != '/' && cell) text += '|';
            if (!text.empty() && inner.compare(i, 3, "<tr") == 0) text += '/';
        } else if (inner[i] == '>') {
            inTag = false;
        } else if (!inTag) {
            text += inner[i];
        }
    }
    return text;
}

struct ReportTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override {
        ResetProgramState();
        HeadlessStart(UtcMicros(2024, 6, 2, 8, 30, 0));
    }
    void TearDown() override { ResetProgramState(); }

    std::string out, err;
    int Report(const std::string& contest = "test") {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        int code = 1000;
        try {
            RunReportCommand(contest);
        } catch (const ProgramEnd& end) {
            code = end.code;
        }
        err = ::testing::internal::GetCapturedStderr();
        out = ::testing::internal::GetCapturedStdout();
        return code;
    }

    // The contest stored with the small prefix list; the page it gives.
    std::string PageOf(const std::string& log) {
        PrepareContest();
        WriteFileBytes("TEST.LOG", log);
        EXPECT_EQ(Report(), 0) << RunErrorReport;
        EXPECT_EQ(out, "TEST.HTM\n");
        return ReadFileBytes("TEST.HTM");
    }
};

struct Entry {
    const char *date, *utc, *band, *call, *ctrl, *mode, *mult;
    int points;
};

std::string LogOf(const std::vector<Entry>& entries) {
    std::string log;
    int nr = 0;
    for (const Entry& e : entries)
        log += RecordBytes(MakeRecord(++nr, e.date, e.utc, e.band, e.call, "SP9AA", e.ctrl, e.mode, e.mult, e.points));
    return log;
}

struct Case {
    const char* name;
    std::vector<Entry> log;
    // id -> the text the page must show there
    std::vector<std::pair<const char*, const char*>> shows;
};

const Case Cases[] = {
    {"one entry",
     {{"010624", "1200", "20 ", "DL1AA", "001", "S", "DL   ", 1}},
     {{"entries", "1"}, {"heard-elsewhere", "0"}, {"repeats", "0"}, {"mults", "1"}, {"points", "1"}, {"score", "1"},
      {"first", "1 Jun 2024 12:00 UTC"}, {"last", "1 Jun 2024 12:00 UTC"},
      {"best60", "Best 60 minutes: 12:00\xE2\x80\x93" "13:00 UTC on 1 Jun 2024, 1 entry."},
      {"band-20", "20 m|1|1|0|0|1|1|1"}, {"band-total", "All|1|1|0|0|1|1|1"},
      {"hours", "Hour (UTC)|Entries|New mults|Mults/1 Jun 2024 12:00\xE2\x80\x93" "13:00|1|1|1"},
      {"breaks", "None."}, {"topmults", "Multiplier|Kind|Entries|Bands/DL|prefix|1|1"}}},
    // Both modes on two bands, a province worked twice on 80 m and once on
    // 40 m, a prefix worked again on 20 m (2 points, no multiplier).
    {"both modes",
     {{"010624", "1200", "80 ", "SP9ABC", "B", "S", "B", 3},
      {"010624", "1201", "80 ", "SQ5X", "B", "C", "", 0},
      {"010624", "1202", "40 ", "SN1A", "B", "C", "B", 3},
      {"010624", "1203", "20 ", "EA8AA", "001", "S", "EA8  ", 2},
      {"010624", "1204", "20 ", "EA8BB", "002", "C", "", 2}},
     {{"entries", "5"}, {"mults", "3"}, {"points", "10"}, {"score", "30"}, {"ssb", "2"}, {"cw", "3"},
      {"band-80", "80 m|1|3|1|0|2|1|3"}, {"band-40", "40 m|0|0|1|3|1|1|3"},
      {"band-20", "20 m|1|2|1|2|2|1|4"}, {"band-total", "All|2|5|3|5|5|3|10"},
      {"provinces-80", "80 m|B|C|D|F|G|J|K|L|M|O|P|R|S|U|W|Z|1/16"},
      {"topmults", "Multiplier|Kind|Entries|Bands/B|province|3|2/EA8|prefix|2|1"}}},
    // G3ABC/P and G3ABC are one station, heard on 40 m after 20 m, then
    // again on 40 m in the same mode: once heard before on another band,
    // once a repeat; DL/G3ABC is another (DLG3ABC).
    {"duplicates",
     {{"010624", "1200", "20 ", "G3ABC/P", "001", "C", "G    ", 1},
      {"010624", "1201", "40 ", "G3ABC", "002", "C", "G    ", 1},
      {"010624", "1202", "40 ", "DL/G3ABC", "003", "C", "DL   ", 1},
      {"010624", "1203", "40 ", "G3ABC", "004", "C", "", 1}},
     {{"entries", "4"}, {"heard-elsewhere", "1"}, {"repeats", "1"}, {"mults", "3"}, {"points", "4"}, {"score", "12"}}},
    {"across midnight",
     {{"010624", "2350", "80 ", "DL1AA", "001", "C", "DL   ", 1},
      {"020624", "0010", "80 ", "K1AA", "002", "C", "K    ", 3},
      {"020624", "0015", "160", "K2AA", "003", "C", "K    ", 3}},
     {{"first", "1 Jun 2024 23:50 UTC"}, {"last", "2 Jun 2024 00:15 UTC"}, {"breaks", "None."},
      {"hours", "Hour (UTC)|Entries|New mults|Mults/1 Jun 2024 23:00\xE2\x80\x93" "00:00|1|1|1/"
                "2 Jun 2024 00:00\xE2\x80\x93" "01:00|2|2|3"},
      {"best60", "Best 60 minutes: 23:50\xE2\x80\x93" "00:50 UTC on 1 Jun 2024, 3 entries."}}},
    // Into a new year, with a break of 75 minutes; the log's dates keep two
    // digits of the year.
    {"across a date change",
     {{"311224", "2330", "40 ", "DL1AA", "001", "S", "DL   ", 1},
      {"010125", "0045", "40 ", "OK1AA", "002", "S", "OK   ", 1},
      {"010125", "0050", "40 ", "OK2AA", "003", "S", "", 1}},
     {{"first", "31 Dec 2024 23:30 UTC"}, {"last", "1 Jan 2025 00:50 UTC"},
      {"breaks", "After the entry of|Until|Length/31 Dec 2024 23:30 UTC|1 Jan 2025 00:45 UTC|1 h 15 min/"
                 "1 break||1 h 15 min"},
      {"best60", "Best 60 minutes: 00:45\xE2\x80\x93" "01:45 UTC on 1 Jan 2025, 2 entries."}}},
    // The busiest hour starts at 12:30, not at the first entry or the clock hour.
    {"best 60 minutes",
     {{"010624", "1200", "20 ", "DL1AA", "001", "C", "DL   ", 1},
      {"010624", "1230", "20 ", "DL2AA", "002", "C", "", 1},
      {"010624", "1259", "20 ", "DL3AA", "003", "C", "", 1},
      {"010624", "1300", "20 ", "DL4AA", "004", "C", "", 1},
      {"010624", "1310", "20 ", "DL5AA", "005", "C", "", 1},
      {"010624", "1359", "20 ", "DL6AA", "006", "C", "", 1}},
     {{"best60", "Best 60 minutes: 12:30\xE2\x80\x93" "13:30 UTC on 1 Jun 2024, 4 entries."},
      {"topmults", "Multiplier|Kind|Entries|Bands/DL|prefix|6|1"}}},
    // A time the clock cannot have, and a day no month has: counted, scored,
    // left out of the charts and said so.
    {"unreadable times",
     {{"010624", "1200", "20 ", "DL1AA", "001", "C", "DL   ", 1},
      {"010624", "2460", "20 ", "K1AA", "002", "C", "K    ", 3},
      {"310624", "1300", "15 ", "OK1AA", "003", "C", "OK   ", 1}},
     {{"entries", "3"}, {"mults", "3"}, {"points", "5"}, {"score", "15"}, {"last", "1 Jun 2024 12:00 UTC"},
      {"untimed", "2 entries have no readable date or time and are left out of the charts."}}},
};

TEST_F(ReportTest, TheNumbersOnThePageAreThoseOfTheLog) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        TempFolder contest;
        SetUp();
        const std::string page = PageOf(LogOf(c.log));
        for (const auto& [id, text] : c.shows) EXPECT_EQ(ById(page, id), text) << id;
    }
}

// Twenty multipliers on one band count sixteen, as on the panel; the
// multiplier chart and the hour table end on the head's number.
TEST_F(ReportTest, SixteenMultipliersABandAndTheChartsEndOnTheHeadsNumber) {
    std::vector<Entry> log;
    static std::string calls[20], mults[20];
    for (int i = 0; i < 20; ++i) {
        calls[i] = "DL" + std::to_string(i) + "AA";
        mults[i] = "M" + std::to_string(i);
        log.push_back({"010624", "1200", "20 ", calls[i].c_str(), "001", "C", mults[i].c_str(), 1});
    }
    log.push_back({"010624", "1300", "40 ", "SP9ABC", "B", "S", "B", 3});
    const std::string page = PageOf(LogOf(log));
    EXPECT_EQ(ById(page, "mults"), "17");
    EXPECT_EQ(ById(page, "points"), "23");
    EXPECT_EQ(ById(page, "score"), "391");
    EXPECT_EQ(ById(page, "band-20"), "20 m|0|0|20|20|20|16|20");
    const std::string hours = ById(page, "hours");
    EXPECT_EQ(hours.substr(hours.rfind('/')), "/13:00\xE2\x80\x93" "14:00|1|1|17") << hours;
    EXPECT_NE(page.find("<title>17 multipliers by 1 Jun 2024 13:00 UTC</title>"), std::string::npos);
}

// With the band's 16 places full of prefix names, a province logged takes
// the last place, and the next one takes it from it: both are logged with
// their points, only the last counts, and the grid shows both, apart.
TEST_F(ReportTest, ProvincesLoggedAfterTheBandsPlacesWereFullShowApart) {
    std::vector<Entry> log;
    static std::string calls[16], mults[16];
    for (int i = 0; i < 16; ++i) {
        calls[i] = "DL" + std::to_string(i) + "AA";
        mults[i] = "M" + std::to_string(i);
        log.push_back({"010624", "1200", "20 ", calls[i].c_str(), "001", "C", mults[i].c_str(), 1});
    }
    log.push_back({"010624", "1300", "20 ", "SP9ABC", "B", "S", "B", 3});
    log.push_back({"010624", "1301", "20 ", "SP9ABD", "C", "S", "C", 3});
    const std::string page = PageOf(LogOf(log));
    EXPECT_EQ(ById(page, "provinces-20"), "20 m|B|C|D|F|G|J|K|L|M|O|P|R|S|U|W|Z|1/16 (+1 not counted)");
    const std::string row = page.substr(page.find("<tr id=\"provinces-20\">"));
    EXPECT_EQ(row.find("<td class=\"n\" title=\"logged, not counted\">B</td>"), row.find("<td", 0)) << row;
    EXPECT_NE(row.find("<td class=\"w\" title=\"counted\">C</td>"), std::string::npos);
}

// G3ABC brings the prefix list's G, SP9XYZ/G the province G: two
// multipliers, two rows.
TEST_F(ReportTest, AProvinceAndAPrefixOfTheSameLetterAreTwoMultipliers) {
    const std::string page = PageOf(LogOf({{"010624", "1200", "20 ", "G3ABC", "001", "C", "G    ", 1},
                                           {"010624", "1201", "20 ", "SP9XYZ/G", "G", "C", "G", 3}}));
    EXPECT_EQ(ById(page, "mults"), "2");
    EXPECT_EQ(ById(page, "topmults"), "Multiplier|Kind|Entries|Bands/G|prefix|1|1/G|province|1|1");
}

// The same contest opened in the logger shows the page's score on its
// panel, and the Cabrillo entry claims it.
TEST_F(ReportTest, TheScoreIsThePanelsAndTheCabrilloEntrys) {
    for (const std::string& log : {SampleLog(40), LogOf(Cases[1].log), LogOf(Cases[2].log)}) {
        TempFolder contest;
        PrepareContest();
        WriteFileBytes("TEST.LOG", log);
        ASSERT_EQ(RunHeadless({"TEST"}, ""), ScriptRanDry);
        const std::string panel = StripChar(ScreenText(73, 19, 7), ' ');
        SetUp();
        const std::string page = PageOf(log);
        EXPECT_EQ(ById(page, "score"), panel);
        SetUp();
        ::testing::internal::CaptureStdout();
        try {
            RunExportCommand("cabrillo", "test");
        } catch (const ProgramEnd&) {
        }
        ::testing::internal::GetCapturedStdout();
        EXPECT_NE(ReadFileBytes("TEST.CBR").find("\r\nCLAIMED-SCORE: " + panel + "\r\n"), std::string::npos);
    }
}

// The report counts what the panel would show and reads the prefix list
// with nothing drawn: video memory stays as it was.
TEST_F(ReportTest, NothingIsDrawnForTheReport) {
    const std::vector<uint8_t> screen(VideoRam, VideoRam + VideoBytes);
    const std::string page = PageOf(SampleLog(40));
    EXPECT_EQ(ById(page, "entries"), "40");
    EXPECT_EQ(std::vector<uint8_t>(VideoRam, VideoRam + VideoBytes), screen);
}

// A full log spread over months, an entry every 40 minutes: every gap is a
// break and nearly every hour has entries, and still the page stays small.
TEST_F(ReportTest, AFullLogSpreadOverMonthsKeepsThePageSmall) {
    std::string log;
    const long start = LogMinute("010624", "0000");
    for (int i = 1; i <= MaxLogEntries; ++i) {
        const CivilTime t = CivilOf(start + 40L * i);
        char date[16], utc[16];
        std::snprintf(date, sizeof date, "%02d%02d%02d", t.day, t.month, t.year % 100);
        std::snprintf(utc, sizeof utc, "%02d%02d", t.hour, t.minute);
        log += RecordBytes(MakeRecord(i, date, utc, BandLabels[1 + i % BandCount], "DL" + std::to_string(i) + "A",
                                      "", "001", "C", i <= 6 ? "DL   " : "", 1));
    }
    const std::string page = PageOf(log);
    RecordProperty("page_bytes", static_cast<int>(page.size()));
    EXPECT_LE(page.size(), 250U * 1024);
    EXPECT_EQ(ById(page, "entries"), "3000");
    EXPECT_NE(page.find("and 2969 shorter ones"), std::string::npos);
    EXPECT_NE(page.find("2999 breaks"), std::string::npos);
    EXPECT_NE(page.find("later hours are not listed"), std::string::npos);
}

// What a browser showed amiss: two test entries the day before squeezed
// the chart (they are listed apart now, the chart keeps to the contest), an
// hour without entries was left out of the table, the last hour's count
// went when its middle lay past the axis, the bars' titles had no date.
TEST_F(ReportTest, TheChartsKeepToTheContestsPeriodAndEveryHourHasItsNumbers) {
    std::vector<Entry> log = {{"010624", "1600", "20 ", "SP9TEST", "B", "C", "B", 3},
                              {"010624", "1605", "20 ", "SP9TEST", "B", "C", "", 0}};
    static std::string calls[60];
    for (int i = 0; i < 60; ++i) {
        calls[i] = "DL" + std::to_string(i) + "AA";
        // 12:00-12:55, nothing from 13:00, then 14:00-14:05
        const int minute = i < 56 ? i : 120 + 2 * (i - 56) - (i == 59 ? 1 : 0);
        static std::string utcs[60];
        utcs[i] = (minute / 60 == 0 ? "12" : minute / 60 == 1 ? "13" : "14") + std::string(minute % 60 < 10 ? "0" : "") +
                  std::to_string(minute % 60);
        log.push_back({"020624", utcs[i].c_str(), "40 ", calls[i].c_str(), "001", "C", i == 0 ? "DL   " : "", 1});
    }
    const std::string page = PageOf(LogOf(log));
    EXPECT_EQ(ById(page, "outside"),
              "2 entries lie outside the contest's period and are left out of the charts; the log check lists them.");
    EXPECT_EQ(ById(page, "period"), "2 Jun 2024 12:00 UTC to 15:00");
    EXPECT_EQ(ById(page, "first"), "1 Jun 2024 16:00 UTC");
    const std::string outside = ById(page, "check-outside");
    EXPECT_NE(outside.find("1|1600|20 m|SP9TEST|1 Jun 2024 16:00 UTC|20 h before"), std::string::npos) << outside;
    // Every hour of the period, the empty one too; the multipliers counted
    // by its end include the province of the day before.
    EXPECT_EQ(ById(page, "hours"), "Hour (UTC)|Entries|New mults|Mults/2 Jun 2024 12:00\xE2\x80\x93" "13:00|56|1|2/"
                                   "13:00\xE2\x80\x93" "14:00|0|0|2/14:00\xE2\x80\x93" "15:00|4|0|2");
    // The bars start at the contest; their titles and the table name the day.
    EXPECT_NE(page.find("<title>2 Jun 2024 12:00\xE2\x80\x93" "12:10 UTC: 10 entries</title>"), std::string::npos);
    EXPECT_EQ(page.find("1 Jun 2024 16:00\xE2\x80\x93"), std::string::npos);
    const std::string bins = ById(page, "bins");
    EXPECT_EQ(bins.substr(0, bins.find('/', bins.find('/') + 1)),
              "UTC|Entries|160 m|80 m|40 m|20 m|15 m|10 m|New mults/2 Jun 2024 12:00\xE2\x80\x93" "12:10|10|0|0|10|0|0|0|1");
    // The last hour is cut by the axis's end at 14:10 (the bars of 10
    // minutes end there): its count stands over the part shown.
    EXPECT_NE(page.find("<title>2 Jun 2024 14:00\xE2\x80\x93" "15:00 UTC: 4 entries</title>"), std::string::npos);
    // The charts say what they show and where their numbers are.
    EXPECT_NE(page.find("aria-labelledby=\"rate-title rate-desc\"><title id=\"rate-title\">"), std::string::npos);
    EXPECT_NE(page.find("<desc id=\"mults-desc\">"), std::string::npos);
}

// A contest of 40 hours has no room for each hour's count over the chart:
// none is drawn, and no lone "/h" either.
TEST_F(ReportTest, HoursTooNarrowForTheirCountsLeaveNoLoneUnit) {
    std::vector<Entry> log;
    static std::string dates[41], utcs[41], calls[41];
    for (int h = 0; h <= 40; ++h) {
        dates[h] = (h < 12 ? "01" : h < 36 ? "02" : "03") + std::string("0624");
        utcs[h] = (((12 + h) % 24) < 10 ? "0" : "") + std::to_string((12 + h) % 24) + "00";
        calls[h] = "DL" + std::to_string(h) + "AA";
        log.push_back({dates[h].c_str(), utcs[h].c_str(), "20 ", calls[h].c_str(), "001", "C", h == 0 ? "DL   " : "", 1});
    }
    const std::string page = PageOf(LogOf(log));
    EXPECT_EQ(ById(page, "period"), "1 Jun 2024 12:00 UTC to 3 Jun 2024 05:00 UTC");
    EXPECT_EQ(page.find(">/h<"), std::string::npos);
}

// The head tells repeats from calls heard before elsewhere, and has the
// panel's active work time and rate beside the time and rate on air.
TEST_F(ReportTest, TheHeadHasThePanelsWorkTimeAndTheTimeOnAir) {
    PrepareContest();
    WriteFileBytes("TEST.PAR", ParText("SP9XYZ", 2 * 65535 + 30 * 1094));
    // 12:00-12:50, a break of an hour, 13:50-14:00: 60 minutes on air.
    std::vector<Entry> log;
    static std::string calls[10], utcs[10];
    for (int i = 0; i < 10; ++i) {
        calls[i] = "DL" + std::to_string(i % 7) + "AA";
        const int minute = i < 6 ? 10 * i : 110 + 5 * (i - 6);
        utcs[i] = std::to_string(12 + minute / 60) + (minute % 60 < 10 ? "0" : "") + std::to_string(minute % 60);
        log.push_back({"010624", utcs[i].c_str(), i < 8 ? "20 " : "40 ", calls[i].c_str(), "001", "C", "", 1});
    }
    WriteFileBytes("TEST.LOG", LogOf(log));
    ASSERT_EQ(Report(), 0);
    const std::string page = ReadFileBytes("TEST.HTM");
    EXPECT_EQ(ById(page, "work-time"), "2 h 30 min");
    EXPECT_EQ(ById(page, "work-rate"), "4.0");
    EXPECT_EQ(ById(page, "on-air"), "1 h 5 min");
    EXPECT_EQ(ById(page, "on-air-rate"), "9.2 /h");
    // DL0AA..DL2AA again: on 20 m a repeat, on 40 m heard before elsewhere.
    EXPECT_EQ(ById(page, "repeats"), "1");
    EXPECT_EQ(ById(page, "heard-elsewhere"), "2");
    const std::string repeats = ById(page, "check-repeats");
    EXPECT_NE(repeats.find("8|1355|20 m|DL0AA|1"), std::string::npos) << repeats;
}

TEST_F(ReportTest, AnEmptyLogSaysSo) {
    PrepareContest();
    ASSERT_EQ(Report("Test"), 0) << RunErrorReport;
    const std::string page = ReadFileBytes("TEST.HTM");
    EXPECT_EQ(ById(page, "empty"), "The log holds no entries yet.");
    EXPECT_EQ(ById(page, "entries"), "0");
    EXPECT_EQ(ById(page, "score"), "0");
    EXPECT_EQ(ById(page, "first"), "\xE2\x80\x93");
    EXPECT_EQ(page.find("<svg"), std::string::npos);
}

// The station's texts are code page 437 and may hold what HTML reads as
// markup.
TEST_F(ReportTest, TheStationsTextsAreEscapedAndInUtf8) {
    PrepareContest();
    WriteFileBytes("TEST.PAR", "SP9XYZ\r\nMIX\r\nJ\x84RG <B>&\"\r\nKRAKOW\r\n\r\nSINGLE-OP\r\n0\r\nFALSE\r\n");
    ASSERT_EQ(Report(), 0) << RunErrorReport;
    const std::string page = ReadFileBytes("TEST.HTM");
    EXPECT_EQ(ById(page, "operator"), "J\xC3\xA4RG &lt;B&gt;&amp;&quot;");
    EXPECT_EQ(ById(page, "class"), "SINGLE-OP");
}

// A file named in UTF-8 on every system (a narrow name is the ANSI code
// page's on Windows).
std::filesystem::path Utf8Path(const std::string& name) { return std::u8string(name.begin(), name.end()); }

// The contest's name is the command line's, UTF-8 (a file name), not code
// page 437: shown as it is, escaped.
TEST_F(ReportTest, TheContestsNameIsShownAsTheCommandLineGaveIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"\xC3\x84\xC3\x96", "\xC3\x84\xC3\x96"},              // ÄÖ
        {"\xC5\x81\xC3\x93" "DZ", "\xC5\x81\xC3\x93" "DZ"},    // ŁÓDZ, Ł not in code page 437
        {"A&B", "A&amp;B"},
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name);
        SetUp();
        PrepareContest();
        std::filesystem::rename("TEST.PAR", Utf8Path(std::string(name) + ".PAR"));
        ASSERT_EQ(Report(name), 0) << RunErrorReport;
        std::ifstream file(Utf8Path(std::string(name) + ".HTM"), std::ios::binary);
        const std::string page{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_NE(page.find(std::string("contest ") + shown + "</small>"), std::string::npos) << page.substr(0, 900);
        EXPECT_NE(page.find(std::string("(") + shown + ")</title>"), std::string::npos);
    }
}

// A byte that is no UTF-8 (a name cut to its first 8 bytes, a Latin-1 name)
// shows as U+FFFD.
TEST(ReportNameText, OnlyWellFormedUtf8IsTakenAsItIs) {
    const std::pair<std::string, std::string> cases[] = {
        {"A\xC3\x84\xC3\x96\xC3\x9C\xC3", "A\xC3\x84\xC3\x96\xC3\x9C\xEF\xBF\xBD"}, // AÄÖÜß cut to 8 bytes
        {"\xE4\xF6", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                     // Latin-1 äö
        {"\xE2\x82\xAC\xF0\x9F\x93\xBB", "\xE2\x82\xAC\xF0\x9F\x93\xBB"}, // three and four bytes
        {"\xC0\x80" "A", "\xEF\xBF\xBD\xEF\xBF\xBD" "A"},                   // overlong
        {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},           // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},           // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // past U+10FFFF
        {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},                           // cut short
        {"A\x01<", "A\xEF\xBF\xBD&lt;"},                                     // a control character
        {"&\"<>", "&amp;&quot;&lt;&gt;"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(HtmlTextOfName(name), shown) << name;
}

// As the exports: no .PAR is no contest, a torn .LOG is refused with the
// advice to repair it, and neither leaves a page.
TEST_F(ReportTest, TheRefusalsOfTheExports) {
    WriteFileBytes("TEST.LOG", SampleLog(3));
    EXPECT_EQ(Report(), 2);
    EXPECT_EQ(RunErrorReport, "Runtime error 2 at ReadStationParams (TEST.PAR)");
    EXPECT_FALSE(FileThere("TEST.HTM"));

    SetUp();
    PrepareContest();
    WriteFileBytes("TEST.LOG", SampleLog(3) + "torn");
    EXPECT_EQ(Report(), 100);
    EXPECT_NE(RunErrorReport.find("ravnlog --repair TEST"), std::string::npos) << RunErrorReport;
    EXPECT_FALSE(FileThere("TEST.HTM"));
    EXPECT_EQ(out, "");
}

// A page that is there is replaced whole; a log over the capacity is
// reported as far as it loads, and standard error says what is left out.
TEST_F(ReportTest, AnOverfullLogIsReportedAsFarAsItLoads) {
    PrepareContest();
    WriteFileBytes("TEST.HTM", "old");
    WriteFileBytes("TEST.LOG", SampleLog(MaxLogEntries + 2));
    ASSERT_EQ(Report(), 0) << RunErrorReport;
    EXPECT_EQ(ById(ReadFileBytes("TEST.HTM"), "entries"), "3000");
    EXPECT_EQ(err, "ravnlog: log full: 2 entries on disk not in the report\n");
    EXPECT_FALSE(FileThere("TEST.HTM.new"));
}

} // namespace
