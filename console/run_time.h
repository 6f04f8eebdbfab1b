#pragma once

// Starts the console run-time: the FPU set for 80-bit arithmetic, the
// streams closed until first use, no code pending.
void StartRunTime();
