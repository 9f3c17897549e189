// The listener's own check of the loaded log, the findings a contest's
// checkers would count against it: calls likely misheard (with the calls
// they probably were), calls heard once that nothing explains, entries
// repeated on the same band and mode, each band's multipliers with their
// first entries (and those logged after the band's 16 places were full),
// and entries far from the hours that hold the bulk of the log.
#pragma once

#include <string>
#include <vector>

enum class CheckField { Heard, Partner };

struct CallFinding {
    int entry;
    CheckField field;
    std::string call;
    // For a likely busted call: the known or logged calls one edit away,
    // the one heard most often in the log first, then the known ones.
    std::vector<std::string> candidates;
};
struct RepeatFinding {
    int entry;
    int repeats; // the earlier entry of the same call, band and mode
};
struct MultFinding {
    int band;
    std::string mult; // a province letter or the prefix list's name
    int entry;        // the first entry that logged it on the band
    bool counted;     // it holds one of the band's 16 multiplier places
};
struct OutsideFinding {
    int entry;
    long minute; // NoMinute when its date or time cannot be read
};

struct LogCheck {
    int entries = 0;
    bool knownCalls = false; // MASTER.SCP was loaded
    std::vector<CallFinding> busted;
    std::vector<CallFinding> unique;
    std::vector<RepeatFinding> repeats;
    // The log's Dupe rule: entries whose call was heard before, on any band.
    int heardBefore = 0;
    std::vector<MultFinding> mults; // by band, then by first entry
    // The clock hours [bulkFrom, bulkTo) that hold the bulk of the log, in
    // minutes as LogMinute counts them; NoMinute when no entry has a time.
    long bulkFrom, bulkTo;
    std::vector<OutsideFinding> outside;
};

// The check of the loaded log (after ReadStoredContest), against the known
// calls when the database is loaded. The scoring counters end as they were.
LogCheck CheckLoadedLog();
