/*
 * Gives a pending I/O code its message and ends the process with the matching run-time error.
 */
#include "console/io_check.h"

#include "console/failure.h"
#include "console/real.h"

std::string IOErrorMessage(int code) {
    switch (code) {
        case 2: return "File not found";
        case 3: return "Invalid filename";
        case 4: return "Too many open files";
        case 5: return "File access denied";
        case 100: return "Read beyond end of file";
        case 101: return "Disk full";
        case 106: return "Invalid numeric input";
    }
    // A code without its own text shows its number: 103 gives "I/O error 103".
    return "I/O error " + std::to_string(code);
}

int RaisePendingIOError() {
    const int code = PendingIOError();
    if (code != 0) {
        ClearIOError();
        // The return address must be taken in this frame; a helper would get an address inside
        // this function.
        if (code == kOverflowPending) RaiseFloatFault(FloatFault::Overflow, __builtin_return_address(0));
        RaiseRunTimeError(RunTimeErrorKind::InOutError, IOErrorMessage(code), __builtin_return_address(0));
    }
    return 0;
}
