// A log as a contest leaves it, for the benchmarks: real calls, six bands,
// both modes, home stations of every province with their own calls, a
// duplicate now and then.
#pragma once

#include <string>
#include <vector>

// The calls of MASTER.SCP, or as many made up from the prefixes of
// `prefixListPath` (a ZOVIDA.DAT) when the file is not installed.
std::vector<std::string> ContestCalls(const std::string& prefixListPath);

// The .LOG bytes of `entries` entries drawn from `calls`; every eighth is
// a home station. The Mult and Points fields are left for scoring.
std::string ContestLog(int entries, const std::vector<std::string>& calls);

// The entry `index` of a contest: call, partner's call and exchange as typed,
// an entry that completes (a home station's exchange is a province).
struct TypedEntry {
    std::string call;
    std::string call2;
    std::string ctrl;
};
TypedEntry ContestEntry(int index, const std::vector<std::string>& calls);

// A copy of the file `from`, byte for byte.
void CopyWholeFile(const std::string& from, const std::string& to);

// A folder the program is started in on the contest TEST: ZOVIDA.DAT copied
// from `prefixListPath`, the station SP9XYZ and a log of `entries` entries
// drawn from `calls`.
void WriteContestFolder(const std::string& folder, const std::string& prefixListPath, int entries,
                        const std::vector<std::string>& calls);
