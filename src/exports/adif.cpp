// The ADIF export CONTEST.ADI for other logging programs: one header line,
// then three lines per entry.
#include "exports/adif.h"

#include <string>
#include <string_view>

#include "exports/log_date.h"
#include "log/contest_files.h"
#include "log/log_table.h"
#include "log/qso_record.h"
#include "log/station_params.h"
#include "platform/dos.h"

namespace {

constexpr std::size_t AdifCallLength = 12;

// "<name:length>value " or, with a type letter, "<name:length:type>value ".
std::string Field(std::string_view name, const std::string& value, std::string_view type = {}) {
    std::string field = "<" + std::string(name) + ":" + std::to_string(value.size());
    if (!type.empty()) field += ":" + std::string(type);
    return field + ">" + value + " ";
}

// The two-digit year of the log: above 90 it is the last century's.
std::string AdifDate(std::string_view date) {
    const LogDate parts = SplitLogDate(date);
    int number = 0;
    bool digits = !parts.year.empty();
    for (char c : parts.year) {
        if (c < '0' || c > '9') digits = false;
        else number = number * 10 + (c - '0');
    }
    const std::string century = digits && number > 90 ? "19" : "20";
    return century + parts.year + parts.month + parts.day;
}

// "160" is the one label with three digits; the others end in a blank that
// becomes the "m".
std::string AdifBand(std::string_view label) {
    if (label == "160") return "160m";
    std::string band(label.substr(0, 3));
    if (band.size() == 3)
        band[2] = 'm';
    else
        band += 'm';
    return band;
}

} // namespace

void WriteAdif() {
    TextWriter file;
    TextWriteLn(file, std::string("Export from RIDEV(SWL) ver ") + VersionText + " *** " + StationParams.StationCall +
                          " *** " + CurrentDateText() + " <eoh>");
    for (int index = 1; index < Log.NextIndex; ++index) {
        const QsoRecord& entry = LogEntry(index);
        TextWriteLn(file, Field("call", StripChar(entry.Call.view().substr(0, AdifCallLength), ' ')) +
                              Field("qso_date", AdifDate(entry.Date.view()), "d") +
                              Field("time_on", entry.Utc.str()) + Field("band", AdifBand(entry.Band.view())));
        TextWriteLn(file, Field("mode", entry.Mode == "S" ? "SSB" : "CW") + "<eor>");
        TextWriteLn(file);
    }
    DosReplaceFile(Files.ContestName + ".ADI", file.data, "WriteAdif");
}
