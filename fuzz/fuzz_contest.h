// What the fuzz targets share: a folder of their own for the whole run, and
// one run of `ravnlog TEST` in the headless console on the files given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ContestFilesText {
    std::string prefixList; // ZOVIDA.DAT
    std::string par;        // TEST.PAR
    std::string log;        // TEST.LOG; none when empty
};

// The files of a plain contest: the small prefix list, a .PAR of SP9XYZ and
// a .LOG of `entries` entries.
ContestFilesText PlainContest(int entries);

// Empties the folder, writes the files and runs the program with the key
// script, then the keys given as keyboard-buffer bytes, a tenth of a second
// apart, and Esc after them, which ends a screen saver they started. A
// run-time error or the end of the keys ends the run, as any end does.
void RunContest(const ContestFilesText& files, const std::string& script,
                const std::vector<uint8_t>& keys = {});

std::string BytesText(const uint8_t* data, std::size_t size);
