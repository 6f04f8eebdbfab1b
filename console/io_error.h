// The pending I/O error code.
//
// A console operation that fails leaves an I/O error code pending; while one
// is pending, reads and writes do nothing more.  The I/O check that closes
// every read or write statement (console/io_check.h) turns the code into a
// run-time error.  A real answer beyond the 80-bit range leaves
// kOverflowPending instead, which the check reports as EOverflow: at its read
// statement, like an invalid answer, so that the address tells which answer
// was out of range.
//
// This is the run-time's state alone: nothing here reports or ends anything,
// so the streams can leave codes without depending on how a failure ends the
// process.
#pragma once

// Pending for an answer beyond the range: no I/O error code is negative.
constexpr int kOverflowPending = -1;

// Leaves `code` pending unless a code is pending already (the first failure
// of a statement is the one reported).
void SetIOError(int code);
int PendingIOError();
void ClearIOError();
