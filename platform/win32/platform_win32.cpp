// The Win32 side of the platform layer: a 32-bit Windows console program.
//
// Error codes are the system's own (GetLastError), as Windows programs
// report them, except where the run-time has a message for the cause: the
// full-disk codes become 101 "Disk full" and the access codes 5 "File access
// denied".
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

#include "console/platform.h"
#include "console/real.h"

namespace platform {
namespace {

// `fallback` stands in for a failure that left no code.
int CodeForLastError(DWORD fallback) {
    DWORD error = GetLastError();
    if (error == ERROR_SUCCESS) error = fallback;
    switch (error) {
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_DISK_FULL:
            return 101;
        case ERROR_ACCESS_DENIED:
        case ERROR_INVALID_ACCESS:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_NETWORK_ACCESS_DENIED:
            return 5;
    }
    return static_cast<int>(error);
}

bool IsHandle(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// Nothing larger is ever passed to the system in one call.
constexpr std::size_t kMaxTransfer = 1u << 30;

}  // namespace

void StartProcess() {
    StartRealArithmetic();
    // A failing device must not stop the program with a dialog box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

int OpenStandardInput() { return IsHandle(GetStdHandle(STD_INPUT_HANDLE)) ? 0 : 104; }

ReadResult ReadStandardInput(unsigned char* buffer, std::size_t capacity) {
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (!IsHandle(handle)) return {0, 104};
    if (capacity > kMaxTransfer) capacity = kMaxTransfer;
    DWORD count = 0;
    if (ReadFile(handle, buffer, static_cast<DWORD>(capacity), &count, nullptr)) return {count, 0};
    const DWORD error = GetLastError();
    // The writer has gone: the input simply ends.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA) return {0, 0};
    SetLastError(error);
    return {0, CodeForLastError(ERROR_READ_FAULT)};
}

OutputKind OpenStandardOutput() {
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!IsHandle(handle)) return OutputKind::Unavailable;
    switch (GetFileType(handle)) {
        case FILE_TYPE_CHAR: return OutputKind::CharacterDevice;
        case FILE_TYPE_UNKNOWN: return OutputKind::Unavailable;
        default: return OutputKind::Other;
    }
}

int WriteStandardOutput(const unsigned char* data, std::size_t size) {
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!IsHandle(handle)) return 105;
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(size < kMaxTransfer ? size : kMaxTransfer);
        DWORD count = 0;
        if (!WriteFile(handle, data, piece, &count, nullptr)) return CodeForLastError(ERROR_WRITE_FAULT);
        if (count == 0) return ERROR_WRITE_FAULT;  // taken nothing, and would again
        data += count;
        size -= count;
    }
    return 0;
}

void WriteStandardError(const char* data, std::size_t size) {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (!IsHandle(handle)) return;
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(size < kMaxTransfer ? size : kMaxTransfer);
        DWORD count = 0;
        if (!WriteFile(handle, data, piece, &count, nullptr) || count == 0) return;
        data += count;
        size -= count;
    }
}

// The report is made in the ANSI code page (the module's file name is);
// the console shows the OEM code page.
std::string ReportToConsoleCodePage(const std::string& text) {
    std::vector<char> ansi(text.begin(), text.end());
    ansi.push_back('\0');
    std::vector<char> oem(ansi.size());
    if (!CharToOemA(ansi.data(), oem.data())) return text;
    return std::string(oem.data());
}

std::string ProgramFileName() {
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::string();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // cut off: try again with more room
    }
    const std::string name(path.begin(), path.end());
    const std::size_t separator = name.find_last_of("\\/:");
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

std::uint32_t CodeOffset(const void* address) {
    const auto base = reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr));
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address) - base);
}

void EndProcess(int status) { ExitProcess(static_cast<UINT>(status)); }

}  // namespace platform
