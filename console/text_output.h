// Standard output, as the program's write statements see it.
//
// A write statement is a sequence of Write... calls closed by
// EndWriteStatement() and then the I/O check (console/statements.h).
// Standard output is opened on first use.  Text collects in a buffer of 128 bytes that is written whenever it
// fills; when standard output is a character device (a console, a terminal)
// it is also written at the end of every statement, so a prompt is visible
// before its answer is read.  After a failure the rest of the statement
// writes nothing and the code stays pending for the I/O check.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::size_t kOutputBufferSize = 128;

void WriteText(std::string_view text);
void WriteLineEnd();  // CR LF
void EndWriteStatement();
void FlushOutput();  // an explicit flush: the pending text is written now

// Before a failure report (console/failure.h): writes what is pending,
// ignoring any failure.
void WritePendingOutputForReport();

// Forgets the stream's state (the tests and the fuzzing harness run many
// dialogues in one process).
void ResetOutput();
