// The ZOVIDA.DAT reader: any bytes as the prefix list, loaded at start-up
// and looked up for every stored entry, a new entry and the multiplier list.
#include "fuzz_contest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ContestFilesText files = PlainContest(20);
    files.prefixList = BytesText(data, size);
    RunContest(files, "JA1ABC<Enter><Enter>5<Enter>MULTWW<Enter><Esc><Alt-X>Y");
    return 0;
}
