// The program's read and write statements: the run-time's calls, closed by
// the I/O check.
//
// Each is inlined into every use, so that every statement keeps an I/O check
// of its own and a failure reports the statement where it happened
// (console/io_check.h).
#pragma once

#include <string_view>

#include "console/io_check.h"
#include "console/real.h"
#include "console/text_input.h"
#include "console/text_output.h"

// A write statement of one whole line.
[[gnu::always_inline]] inline void WriteLineStatement(std::string_view line) {
    WriteText(line);
    WriteLineEnd();
    EndWriteStatement();
    IOCheck();
}

// A prompt, written at once, on the line where the answer is typed.
[[gnu::always_inline]] inline void WritePromptStatement(std::string_view prompt) {
    WriteText(prompt);
    FlushOutput();
    EndWriteStatement();
    IOCheck();
}

// An answer on a line of its own: the number, then the rest of the line
// skipped.
[[gnu::always_inline]] inline Real ReadRealStatement() {
    const Real value = ReadReal();
    SkipRestOfLine();
    IOCheck();
    return value;
}

[[gnu::always_inline]] inline std::int32_t ReadIntegerStatement() {
    const std::int32_t value = ReadInteger();
    SkipRestOfLine();
    IOCheck();
    return value;
}

// The answer to a question: its first byte, then the rest of the line
// skipped.
[[gnu::always_inline]] inline unsigned char ReadByteStatement() {
    const unsigned char byte = ReadByte();
    SkipRestOfLine();
    IOCheck();
    return byte;
}
