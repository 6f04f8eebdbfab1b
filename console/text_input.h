// Standard input, as the program's read statements see it.
//
// Input is read as bytes.  A byte 0x1A, like the real end of the input, is
// the end of input: it is never consumed, and once met every later read meets
// it again.  A read statement is one or more Read... calls, usually closed by
// SkipRestOfLine(), then the I/O check (console/statements.h).  While a code
// is pending, the reads of numbers and bytes do nothing and yield 0; the line
// skip still consumes the rest of the line, unless the stream itself has
// failed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/real.h"

constexpr unsigned char kEndOfInputMark = 0x1A;
constexpr std::size_t kMaxRealTokenLength = 64;
constexpr std::size_t kMaxIntegerTokenLength = 32;

// Skip every byte up to 0x20 (across lines), then read a token of at most 64
// bytes.  End of input yields 0 without a report; an invalid token leaves
// code 106 pending, a value beyond the 80-bit range kOverflowPending.
Real ReadReal();
// The same with a token of at most 32 bytes.
std::int32_t ReadInteger();
// The very next byte, unchanged; 0x1A at end of input.
unsigned char ReadByte();
// Consumes bytes up to and including the next LF, or up to the end of input.
void SkipRestOfLine();

void ResetInput();
