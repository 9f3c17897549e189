// `ravnlog --repair CONTEST`: a .LOG whose last record is torn cut back to
// its whole records, the file as it was kept aside.
#pragma once

#include <span>
#include <string>
#include <string_view>

// Prints what it did (or that there was nothing to do) and ends with exit
// code 0 through DosExit; a failed file operation is the run-time error.
// The contest is settled first: writtenAbove as for SettleContest.
[[noreturn]] void RunRepairCommand(const std::string& contest, std::span<const std::string_view> writtenAbove);
