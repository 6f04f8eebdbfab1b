// The I/O check that closes every read or write statement.
//
// When a code is pending (console/io_error.h), the check ends the process
// with the run-time error EInOutError and the message for the code
// (console/failure.h), or with EOverflow for an answer beyond the range,
// reported at the statement.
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

#include <string>

#include "console/io_error.h"

// The message of the run-time error for I/O error `code`.
std::string IOErrorMessage(int code);

// The slow path of the I/O check: when a code is pending, ends the process
// with its run-time error, reported at the address this call returns to.
// Returns 0 only when no code was pending.
[[gnu::noinline]] [[gnu::cold]] int RaisePendingIOError();

[[gnu::always_inline]] inline void IOCheck() {
    if (__builtin_expect(PendingIOError() != 0, 0)) {
        const int none = RaisePendingIOError();
        __asm__ volatile("" : : "r"(none));
    }
}
