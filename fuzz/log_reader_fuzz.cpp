// The .LOG reader: any bytes as TEST.LOG, loaded and scored at start-up,
// walked through in the log window and written back whole at quit.
#include "fuzz_contest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ContestFilesText files = PlainContest(0);
    files.log = BytesText(data, size);
    RunContest(files, "<Ctrl-Home><PgDn><Down><Ctrl-End><Up>MULTWW<Enter><Esc><Alt-X>Y");
    return 0;
}
