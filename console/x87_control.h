#pragma once

// x87 control word 0x037F: every exception masked (faults are detected from
// values, see real.h), 64-bit significand, round to nearest.  Windows starts
// a process with a 53-bit significand, so this is set explicitly everywhere.
inline void SetExtendedPrecisionRoundToNearest() {
    const unsigned short controlWord = 0x037F;
    __asm__ volatile("fldcw %0" : : "m"(controlWord));
}
