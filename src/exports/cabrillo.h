// The Cabrillo contest entry, CONTEST.CBR.
#pragma once

#include <string>

struct CabrilloAnswersState {
    std::string Receiver, Antenna, Operators, Club; // at most 35 each
};
extern CabrilloAnswersState CabrilloAnswers;

void PrintLogDialog();
void WriteCabrillo(const std::string& email);
std::string CabrilloQsoLine(int index);
void ResetCabrilloAnswers();
