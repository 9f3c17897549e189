// A contest set up by hand for the export tests: the station, the totals
// and the log filled directly, in a folder of its own, on the headless
// clock of 1 June 2024.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "entry/startup.h"
#include "exports/cabrillo.h"
#include "log/contest_files.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "headless/headless.h"
#include "platform/state_resets.h"
#include "scoring/statistics.h"
#include "support/harness.h"

struct ExportTest : ::testing::Test {
    TempFolder folder;

    void SetUp() override {
        ResetProgramState();
        HeadlessStart(UtcMicros(2024, 6, 1, 12, 0, 0));
        Files.ContestName = "TEST";
        Files.ParFileName = "TEST.PAR";
        Files.LogFileName = "TEST.LOG";
        StationParams.StationCall = "SP9XYZ";
        StationParams.Operator = "JAN KOWALSKI";
        StationParams.HomeAddress = "UL. DLUGA 1, KRAKOW";
        AllocateLogSlots(100);
    }
    void TearDown() override { ResetProgramState(); }

    // Logs the entry as the next one; its slot keeps its own number.
    int Add(const std::string& date, const std::string& utc, const std::string& band, const std::string& call,
            const std::string& call2, const std::string& ctrl, const std::string& mode) {
        const int index = Log.NextIndex++;
        LogEntry(index) = MakeRecord(index, date, utc, band, call, call2, ctrl, mode, "", 0);
        Log.CursorIndex = Log.NextIndex;
        return index;
    }
};
