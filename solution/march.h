#pragma once

#include "solution/problem.h"

// Marches the three methods in lockstep from a towards b in m steps, writing
// the table as it goes: the header, the starting row, then a row per step.
void March(Problem problem);
