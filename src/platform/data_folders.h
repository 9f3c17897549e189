// Where the system keeps the files installed with the program; each system
// implements it.
#pragma once

#include <string>
#include <vector>

// The folders to search for an installed data file, in order.
std::vector<std::string> DefaultDataFolders();
