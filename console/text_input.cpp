#include "console/text_input.h"

#include <cstddef>

#include "console/failure.h"
#include "console/integer_token.h"
#include "console/platform.h"
#include "console/real_token.h"

namespace {

constexpr std::size_t kInputBufferSize = 4096;

struct InputStream {
    bool opened = false;
    int openError = 0;
    bool atEnd = false;
    unsigned char buffer[kInputBufferSize];
    std::size_t position = 0;
    std::size_t length = 0;
};

InputStream input;

// The next byte without consuming it; kEndOfInputMark at the end of input or
// when a failure is pending.
unsigned char Peek() {
    if (PendingIOError() != 0 || input.atEnd) return kEndOfInputMark;
    if (!input.opened) {
        input.openError = platform::OpenStandardInput();
        input.opened = true;
    }
    if (input.openError != 0) {
        SetIOError(input.openError);
        return kEndOfInputMark;
    }
    if (input.position == input.length) {
        const platform::ReadResult result = platform::ReadStandardInput(input.buffer, kInputBufferSize);
        if (result.errorCode != 0) {
            SetIOError(result.errorCode);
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

Real ReadReal() {
    unsigned char token[kMaxRealTokenLength];
    const std::size_t length = ReadToken(token, kMaxRealTokenLength);
    if (length == 0 || PendingIOError() != 0) return 0;  // end of input, or a failed read
    const RealToken result = ParseRealToken(token, length);
    if (!result.valid) SetIOError(106);
    return result.value;
}

std::int32_t ReadInteger() {
    unsigned char token[kMaxIntegerTokenLength];
    const std::size_t length = ReadToken(token, kMaxIntegerTokenLength);
    if (length == 0 || PendingIOError() != 0) return 0;
    const IntegerToken result = ParseIntegerToken(token, length);
    if (!result.valid) SetIOError(106);
    return result.value;
}

unsigned char ReadByte() {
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
