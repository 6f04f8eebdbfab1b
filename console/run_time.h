// The console run-time's start and its normal end.
#pragma once

// Starts the console run-time: the real arithmetic's modes set, the streams
// closed until first use, no code pending.
void StartRunTime();

// The normal end: pending output written out, then the process ends with
// `status`.  If that last write fails, the failure is reported instead.
[[noreturn]] [[gnu::noinline]] void EndNormally(int status);
