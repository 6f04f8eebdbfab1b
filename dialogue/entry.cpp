// odecompare: y' = x y, y(a) = y0 by Euler's, the Euler-Cauchy and the
// classical Runge-Kutta method side by side.  The command line is ignored.
#include "console/run_time.h"
#include "dialogue/main_loop.h"

int main() {
    StartRunTime();
    RunProgram();
}
