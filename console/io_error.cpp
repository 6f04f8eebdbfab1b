#include "console/io_error.h"

#include "console/failure.h"
#include "console/real.h"

namespace {

int pendingIOError = 0;

}  // namespace

void SetIOError(int code) {
    if (pendingIOError == 0) pendingIOError = code;
}

int PendingIOError() { return pendingIOError; }

void ClearIOError() { pendingIOError = 0; }

int RaisePendingIOError() {
    const int code = pendingIOError;
    if (code != 0) {
        pendingIOError = 0;
        if (code == kOverflowPending) RaiseFloatFault(FloatFault::Overflow, __builtin_return_address(0));
        RaiseRunTimeError(RunTimeErrorKind::InOutError, IOErrorMessage(code), __builtin_return_address(0));
    }
    return 0;
}
