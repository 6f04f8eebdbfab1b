#pragma once

// One problem: the dialogue for a, b, y0 and m, then the march.
void SolveProblem();

// Problems one after another while the answer to the repeat question begins
// with an upper-case Y; then the process ends with exit status 0.
[[noreturn]] void RunProgram();
