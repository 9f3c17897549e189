// The log check as a section of the report: a table for each kind of
// finding, as `ravnlog --check` lists them.
#pragma once

#include <string>

#include "exports/log_check.h"

// A table holds at most so many findings; --check lists them all.
constexpr std::size_t MaxCheckRows = 50;

std::string CheckSection(const LogCheck& check);
