/*
 * One process-wide code, zero meaning none: the first set sticks until cleared.
 */
#include "console/io_error.h"

namespace {

int pendingIOError = 0;

}  // namespace

void SetIOError(int code) {
    if (pendingIOError == 0) pendingIOError = code;
}

int PendingIOError() { return pendingIOError; }

void ClearIOError() { pendingIOError = 0; }
