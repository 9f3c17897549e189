// The files installed with the program (the shipped prefix list), for a
// contest folder that has no copy of its own.
#pragma once

#include <string>
#include <vector>

// The folders searched, in order. In the program: share/ravnlog beside the
// running binary's bin folder (so a copy installed anywhere, or under a
// staging DESTDIR, finds its own list), then the data folder of the prefix
// it was built for. The headless console has none; tests set their own.
extern std::vector<std::string> DataFolders;

// The path of the first regular file `name` in DataFolders, "" when none is;
// a lookup that fails otherwise than absent ends the run.
std::string InstalledDataFile(const std::string& name);

// The whole regular file at `path`, when it holds at most maxBytes; false,
// with the reason in `problem`, when it cannot be read. Never ends the
// program: a damaged data file must not stop the logging.
bool ReadDataFile(const std::string& path, std::size_t maxBytes, std::string& content, std::string& problem);
