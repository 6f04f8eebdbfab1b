#include "console/text_input.h"

#include <cstddef>

#include "console/io_error.h"
#include "console/integer_token.h"
#include "console/platform.h"
#include "console/real_token.h"

namespace {

constexpr std::size_t kInputBufferSize = 4096;

struct InputStream {
    bool opened = false;
    bool atEnd = false;
    bool failed = false;  // opening or a read failed: nothing more is read
    unsigned char buffer[kInputBufferSize];
    std::size_t position = 0;
    std::size_t length = 0;
};

InputStream input;

// The next byte without consuming it; kEndOfInputMark at the end of input or
// once the stream has failed.  An invalid token does not stop it: the rest
// of its line is still skipped before the I/O check.
unsigned char Peek() {
    if (input.failed || input.atEnd) return kEndOfInputMark;
    if (!input.opened) {
        input.opened = true;
        if (const int code = platform::OpenStandardInput(); code != 0) {
            SetIOError(code);
            input.failed = true;
            return kEndOfInputMark;
        }
    }
    if (input.position == input.length) {
        const platform::ReadResult result = platform::ReadStandardInput(input.buffer, kInputBufferSize);
        if (result.errorCode != 0) {
            SetIOError(result.errorCode);
            input.failed = true;
            return kEndOfInputMark;
        }
        if (result.count == 0) {
            input.atEnd = true;
            return kEndOfInputMark;
        }
        input.position = 0;
        input.length = result.count;
    }
    const unsigned char byte = input.buffer[input.position];
    if (byte == kEndOfInputMark) input.atEnd = true;
    return byte;
}

bool AtEnd() { return Peek() == kEndOfInputMark; }

void Consume() { ++input.position; }

// Skips the blanks and control bytes before a token and collects the token;
// returns its length, 0 at end of input.
std::size_t ReadToken(unsigned char* token, std::size_t maxLength) {
    while (!AtEnd() && Peek() <= 0x20) Consume();
    std::size_t length = 0;
    while (length < maxLength && !AtEnd() && Peek() > 0x20) {
        token[length++] = Peek();
        Consume();
    }
    return length;
}

}  // namespace

// While a code is pending, a read statement reads nothing more.
Real ReadReal() {
    if (PendingIOError() != 0) return 0;
    unsigned char token[kMaxRealTokenLength];
    const std::size_t length = ReadToken(token, kMaxRealTokenLength);
    if (length == 0 || PendingIOError() != 0) return 0;  // end of input, or a failed read
    const RealToken result = ParseRealToken(token, length);
    if (!result.valid) SetIOError(106);
    if (result.overflow) SetIOError(kOverflowPending);
    return result.value;
}

std::int32_t ReadInteger() {
    if (PendingIOError() != 0) return 0;
    unsigned char token[kMaxIntegerTokenLength];
    const std::size_t length = ReadToken(token, kMaxIntegerTokenLength);
    if (length == 0 || PendingIOError() != 0) return 0;
    const IntegerToken result = ParseIntegerToken(token, length);
    if (!result.valid) SetIOError(106);
    return result.value;
}

unsigned char ReadByte() {
    if (PendingIOError() != 0) return kEndOfInputMark;
    const unsigned char byte = Peek();
    if (byte != kEndOfInputMark) Consume();
    return byte;
}

void SkipRestOfLine() {
    while (!AtEnd()) {
        const unsigned char byte = Peek();
        Consume();
        if (byte == '\n') return;
    }
}

void ResetInput() { input = InputStream{}; }
