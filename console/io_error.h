// The pending I/O error code and the I/O check.
//
// A console operation that fails leaves an I/O error code pending; while one
// is pending, reads and writes do nothing more.  The I/O check that closes
// every read or write statement turns the code into the run-time error
// EInOutError (console/failure.h), reported at the statement.  A real answer
// beyond the 80-bit range leaves kOverflowPending instead, which the check
// reports as EOverflow: at its read statement, like an invalid answer, so
// that the address tells which answer was out of range.
//
// The report names the statement by the address that the check's call of its
// slow path returns to, so every check must keep a call of its own.  Calls of
// a function that never returns are what a compiler merges freely: nothing
// follows any of them, so one call can serve every statement, and all would
// report one address.  The slow path is therefore declared as returning, and
// its result is consumed by an empty asm statement after the call: each call
// is then followed by the rest of its own statement, so no two are alike,
// and none can become a jump to the slow path (a call in tail position would
// report its caller's caller).  The common path stays a single test of the
// pending code.
#pragma once

// Pending for an answer beyond the range: no I/O error code is negative.
constexpr int kOverflowPending = -1;

// Leaves `code` pending unless a code is pending already (the first failure
// of a statement is the one reported).
void SetIOError(int code);
int PendingIOError();
void ClearIOError();

// The slow path of the I/O check: when a code is pending, ends the process
// with its run-time error, reported at the address this call returns to.
// Returns 0 only when no code was pending.
[[gnu::noinline]] [[gnu::cold]] int RaisePendingIOError();

// The I/O check at the end of a read or write statement.
[[gnu::always_inline]] inline void IOCheck() {
    if (__builtin_expect(PendingIOError() != 0, 0)) {
        const int none = RaisePendingIOError();
        __asm__ volatile("" : : "r"(none));
    }
}
