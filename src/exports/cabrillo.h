// The Cabrillo contest entry, CONTEST.CBR.
#pragma once

#include <cstdint>
#include <string>

struct CabrilloAnswersState {
    std::string Receiver, Antenna, Operators, Club; // at most 35 each
};
extern CabrilloAnswersState CabrilloAnswers;

void PrintLogDialog();
void WriteCabrillo(const std::string& email);
std::string CabrilloQsoLine(int index);
// The claimed score, from the totals the statistics panel last computed.
int32_t ClaimedScore();
void ResetCabrilloAnswers();
