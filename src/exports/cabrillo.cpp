// The Cabrillo 2.0 contest entry CONTEST.CBR: the dialog that asks what the
// log does not keep, and the writer of the header and the QSO lines.
#include "exports/cabrillo.h"

#include <cstdint>
#include <string_view>

#include "console/popup.h"
#include "exports/log_date.h"
#include "log/contest_files.h"
#include "log/log_table.h"
#include "log/qso_record.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "platform/state_resets.h"
#include "scoring/statistics.h"

CabrilloAnswersState CabrilloAnswers;

void ResetCabrilloAnswers() { CabrilloAnswers = CabrilloAnswersState{}; }

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ResetCabrilloAnswers);
} // namespace

namespace {

constexpr std::size_t AnswerLength = 35;
constexpr std::size_t EmailLength = 20;
constexpr int CallFieldWidth = 13;
constexpr int NumberFieldWidth = 4;

// The stored band label, compared as three characters, and the frequency in
// kHz as the QSO line writes it. The second label is the one other logs use.
struct FrequencyRow {
    std::string_view label, also, frequency;
};
constexpr FrequencyRow Frequencies[] = {
    {"160", "1.8", " 1800"}, {"80 ", "3.5", " 3500"}, {"40 ", "7.0", " 7000"},
    {"20 ", "14 ", "14000"}, {"15 ", "21 ", "21000"}, {"10 ", "28 ", "28000"},
    {"50 ", "", "50000"},    {"144", "", "144.0"},    {"432", "", "432.0"},
};

// A label outside the table keeps the line's columns: what the label holds,
// right-aligned in the five columns of the frequency.
std::string FrequencyOf(std::string_view label) {
    for (const FrequencyRow& row : Frequencies)
        if (label == row.label || (!row.also.empty() && label == row.also)) return std::string(row.frequency);
    std::string text = StripChar(label, ' ').substr(0, 5);
    return std::string(5 - text.size(), ' ') + text;
}

std::string CallField(std::string_view text) {
    std::string call = StripChar(text.substr(0, CallFieldWidth), ' ');
    return call + std::string(CallFieldWidth - call.size(), ' ');
}

std::string NumberField(std::string_view text) {
    std::string number = StripChar(text.substr(0, NumberFieldWidth), ' ');
    return std::string(NumberFieldWidth - number.size(), ' ') + number;
}

// DDMMYY as YYYY-MM-DD; the log keeps no century and the contest is in this one.
std::string CabrilloDate(std::string_view date) {
    const LogDate parts = SplitLogDate(date);
    return "20" + parts.year + "-" + parts.month + "-" + parts.day;
}

std::string ReadAnswer(int column, int row, std::size_t keep) {
    GotoXY(column, row);
    return ReadLn().substr(0, keep);
}

} // namespace

// The product of the panel's two totals, in 32 bits as the score has always
// been kept.
int32_t ClaimedScore() {
    const uint32_t product = static_cast<uint32_t>(Totals.TotalMults) * static_cast<uint32_t>(Totals.TotalPoints);
    return static_cast<int32_t>(product);
}

std::string CabrilloQsoLine(int index) {
    const QsoRecord& entry = LogEntry(index);
    std::string line = "QSO: ";
    line += FrequencyOf(entry.Band.view());
    line += ' ';
    line += (!entry.Mode.empty() && entry.Mode[0] == 'S') ? "PH" : "CW";
    line += ' ';
    line += CabrilloDate(entry.Date.view());
    line += ' ';
    line += entry.Utc.view();
    line += ' ';
    line += CallField(StationParams.StationCall);
    line += ' ';
    line += NumberField(entry.Nr.view());
    line += ' ';
    line += CallField(entry.Call.view());
    line += ' ';
    line += CallField(entry.Call2.view());
    line += ' ';
    line += NumberField(entry.Ctrl.view());
    line += " 0";
    return line;
}

void WriteCabrillo(const std::string& email) {
    TextWriter file;
    TextWriteLn(file, "START-OF-LOG: 2.0");
    TextWriteLn(file, "CALLSIGN: " + StationParams.StationCall);
    TextWriteLn(file, "CATEGORY:  SWL");
    TextWriteLn(file, "CLAIMED-SCORE: " + std::to_string(ClaimedScore()));
    TextWriteLn(file, "CLUB: " + CabrilloAnswers.Club);
    TextWriteLn(file, "CONTEST: RAVNContest");
    TextWriteLn(file, "NAME: " + StationParams.Operator);
    TextWriteLn(file, "ADDRESS: " + StationParams.HomeAddress);
    TextWriteLn(file, "ADDRESS: ");
    TextWriteLn(file, "OPERATORS: " + CabrilloAnswers.Operators);
    TextWriteLn(file, "E-MAIL: " + email.substr(0, EmailLength));
    TextWriteLn(file, "SOAPBOX: RIG:" + CabrilloAnswers.Receiver);
    TextWriteLn(file, "SOAPBOX: ANT:" + CabrilloAnswers.Antenna);
    TextWriteLn(file, std::string("SOAPBOX: SW:ZIDODIV-UDI(SWL) by MELKO ver ") + VersionText);
    for (int index = 1; index < Log.NextIndex; ++index) TextWriteLn(file, CabrilloQsoLine(index));
    TextWriteLn(file, "END-OF-LOG:");
    DosReplaceFile(Files.ContestName + ".CBR", file.data, "WriteCabrillo");
}

void PrintLogDialog() {
    OpenPopup(15, 8, 65, 22, " C O N T E S T   L O G   P R I N T ", 10, 11);
    ClrScr();
    TextColor(15);
    GotoXY(5, 2);
    WriteText("RIG DESCRIPTION");
    const char* const labels[] = {"RX    :", "ANT   :", "OPERATOR(S):", "CLUB  :", "YOUR EMAIL:"};
    for (int row = 3; row <= 7; ++row) {
        GotoXY(5, row);
        WriteText(labels[row - 3]);
    }
    TextColor(1);
    GotoXY(1, 9);
    for (const char* line : {" This is to certify that in the contest I have",
                             " have operated my station in accordance to the",
                             " license resolution, contest rules and", " ham-spirit principle`s."}) {
        WriteText(line);
        WriteLn();
    }
    CabrilloAnswers.Receiver = ReadAnswer(13, 3, AnswerLength);
    CabrilloAnswers.Antenna = ReadAnswer(13, 4, AnswerLength);
    CabrilloAnswers.Operators = ReadAnswer(18, 5, AnswerLength);
    CabrilloAnswers.Club = ReadAnswer(13, 6, AnswerLength);
    const std::string email = ReadAnswer(17, 7, EmailLength);
    ClosePopup();
    WriteCabrillo(email);
}
