/*
 * Collects text in one shared buffer and hands it to the platform in blocks. Text passes through a
 * check that opens the stream on first use and refuses while an I/O code is pending, then is
 * copied in. A block leaves when the buffer fills, on a flush, or at a statement's end on a
 * character device.
 */
#include "console/text_output.h"

#include <cstring>

#include "console/io_error.h"
#include "console/platform.h"

namespace {

struct OutputStream {
    bool opened = false;
    platform::OutputKind kind = platform::OutputKind::Unavailable;
    unsigned char buffer[kOutputBufferSize];
    std::size_t length = 0;
};

OutputStream output;

// False when nothing may be written: a code is pending, or the stream cannot
// be opened (which leaves code 105).
bool Usable() {
    if (PendingIOError() != 0) return false;
    if (!output.opened) {
        output.kind = platform::OpenStandardOutput();
        // Set even when opening fails, so it is tried once; later calls report 105 from the stored
        // kind.
        output.opened = true;
    }
    if (output.kind == platform::OutputKind::Unavailable) {
        SetIOError(105);
        return false;
    }
    return true;
}

void WriteBuffer() {
    if (output.length == 0) return;
    const int code = platform::WriteStandardOutput(output.buffer, output.length);
    output.length = 0;  // written or lost: a failed block is never written twice
    if (code != 0) SetIOError(code);
}

void Append(const char* data, std::size_t size) {
    // Strictly less, so an exact fill is written at once: with 120 bytes held, 8 more take the
    // loop, and length returns to 0.
    if (size < kOutputBufferSize - output.length) {  // the block does not fill
        std::memcpy(output.buffer + output.length, data, size);
        output.length += size;
        return;
    }
    while (size > 0) {
        std::size_t room = kOutputBufferSize - output.length;
        std::size_t piece = size < room ? size : room;
        std::memcpy(output.buffer + output.length, data, piece);
        output.length += piece;
        data += piece;
        size -= piece;
        if (output.length == kOutputBufferSize) {
            WriteBuffer();
            // The rest of the text is dropped.
            if (PendingIOError() != 0) return;
        }
    }
}

}  // namespace

void WriteText(std::string_view text) {
    if (Usable()) Append(text.data(), text.size());
}

void WriteLineEnd() { WriteText("\r\n"); }

void EndWriteStatement() {
    if (output.opened && output.kind == platform::OutputKind::CharacterDevice && PendingIOError() == 0) WriteBuffer();
}

void FlushOutput() {
    if (Usable()) WriteBuffer();
}

void WritePendingOutputForReport() {
    // Tests the stream directly, since Usable() would refuse while the code being reported is
    // pending.
    if (output.opened && output.kind != platform::OutputKind::Unavailable && output.length > 0) {
        platform::WriteStandardOutput(output.buffer, output.length);
    }
    output.length = 0;
}

// Text still buffered is discarded unwritten.
void ResetOutput() { output = OutputStream{}; }
