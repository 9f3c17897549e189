// The scoring tests' contest: the small prefix list loaded, an empty log
// on the headless screen, entries completed as the entry loop completes
// them; and the statistics panel as rows of text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/log_window.h"
#include "console/popup.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "scoreboard/entry_marks.h"
#include "scoring/call_checks.h"
#include "scoring/prefix_table.h"
#include "scoring/statistics.h"
#include "support/harness.h"

inline constexpr uint8_t LogAttr = 0x2F;   // white on green
inline constexpr uint8_t DupeAttr = 0x2C;  // light red on green
inline constexpr uint8_t PanelAttr = 0x3F; // white on cyan

// Every drawing elsewhere ends with the log window current, white on green.
inline void ExpectLogWindowCurrent() {
    EXPECT_EQ(Console.windMinX, 1);
    EXPECT_EQ(Console.windMinY, 5);
    EXPECT_EQ(Console.windMaxX, 59);
    EXPECT_EQ(Console.windMaxY, 16);
    EXPECT_EQ(Console.textAttr, LogAttr);
}

struct ScoringTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override {
        HeadlessStart(DefaultStartUtc());
        InitPopups(); // a test before may have ended inside a pop-up
        ResetLogState();
        ResetLogWindowState();
        ResetScoring();
        ResetStatistics();
        ResetStationParams();
        ResetPrefixTable();
        AllocateLog();
        LoadList(SmallPrefixList());
        MakeLogWindowCurrent();
        ClrScr();
    }
    void TearDown() override {
        ReleaseLog();
        ResetPrefixTable();
    }
    void LoadList(const std::string& list) {
        WriteFileBytes("ZOVIDA.DAT", list);
        LoadPrefixTable();
    }
    // A new entry completed as the entry loop completes it: scored, its new
    // multiplier shown on its row, the mode counted.
    QsoRecord& Complete(const std::string& call, const std::string& ctrl, int band = 4, int mode = 1) {
        const int index = Log.NextIndex;
        Log.CursorIndex = index;
        Log.CurrentBand = band;
        Log.CurrentMode = mode;
        QsoRecord& entry = LogEntry(index);
        entry.Call = call;
        entry.Ctrl = ctrl;
        entry.Band = BandLabels[band];
        entry.Mode = ModeLetters[mode];
        if (ScoreNewEntry(index)) ShowNewMult(entry);
        ++Scoring.ModeQsoCount[mode];
        Log.CursorIndex = ++Log.NextIndex;
        return entry;
    }
    // An entry as a .LOG file holds it, not scored again.
    QsoRecord& Store(const std::string& call, const std::string& ctrl, const std::string& band,
                     const std::string& mode, const std::string& mult, int points,
                     const std::string& utc = "1200") {
        const int index = Log.NextIndex;
        LogEntry(index) = MakeRecord(index, "010624", utc, band, call, "", ctrl, mode, mult, points);
        Log.CursorIndex = ++Log.NextIndex;
        return LogEntry(index);
    }
    // An edited entry scored again as the entry loop does it, with its row.
    void Rescore(int index) {
        RescoreAfterEdit(index);
        ShowRescoredEntry(LogEntry(index));
    }
    void CountWholeLog() {
        ClearScoring();
        for (int i = 1; i < Log.NextIndex; ++i) CountEntry(i);
    }
    std::vector<std::string> Slots(int band) {
        std::vector<std::string> slots;
        for (int s = 1; s <= MultSlots && !Scoring.WorkedMults[band][s].empty(); ++s)
            slots.push_back(Scoring.WorkedMults[band][s].str());
        return slots;
    }
};

// A list of `count` multipliers M1 .. Mcount, each of the one prefix QnX.
inline std::string ManyMultList(int count) {
    std::string list;
    for (int i = 1; i <= count; ++i) {
        std::string name = "M" + std::to_string(i);
        name.resize(5, ' ');
        list += "1 " + name + ",Q" + std::to_string(i) + "X,\r\n";
    }
    return list;
}

// The panel as 22 rows of 19 characters, columns 62-80 of rows 2-23.
inline std::vector<std::string> PanelRows() {
    std::vector<std::string> rows;
    for (int row = 2; row <= 23; ++row) rows.push_back(ScreenText(62, row, 19));
    return rows;
}

inline const std::string Rule = " " + std::string(17, '\xCD') + " ";
inline const std::string Dash = " " + std::string(17, '-') + " ";

// The panel of a log without entries, before the first hour of work.
inline const std::vector<std::string> EmptyPanel = {
    Rule,
    "     STATISTICS    ",
    Rule,
    " BAND QSO MULT PTs ",
    Dash,
    "  160   0   0    0 ",
    "  80    0   0    0 ",
    "  40    0   0    0 ",
    "  20    0   0    0 ",
    "  15    0   0    0 ",
    "  10    0   0    0 ",
    Dash,
    " SUM    0   0    0 ",
    Rule,
    " SSB=0     CW=0    ",
    " #QSO/h         0  ",
    Rule,
    " SCORE           0 ",
    Rule,
    " ACTIVE WORK TIME  ",
    "   0 HOUR  0 MIN   ",
    Rule,
};
