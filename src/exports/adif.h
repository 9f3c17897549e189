// The ADIF export, CONTEST.ADI.
#pragma once

void WriteAdif();
