// The .PAR reader: any bytes as TEST.PAR, read at start-up, shown in the
// title and the statistics, and written back at quit.
#include "fuzz_contest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ContestFilesText files = PlainContest(3);
    files.par = BytesText(data, size);
    RunContest(files, "<Alt-X>Y");
    return 0;
}
