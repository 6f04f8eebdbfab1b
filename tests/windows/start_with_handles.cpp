// Starts a Windows program with standard handles that a test chooses, as
// only a Windows parent can give them (Wine always gives a program started
// from Linux handles of its own):
//
//   start_with_handles INPUT OUTPUT ERROR PROGRAM
//
// INPUT, OUTPUT and ERROR each are
//   inherit        this program's own handle
//   none           INVALID_HANDLE_VALUE, as for a stream that was never opened
//   null           a null handle
//   event          a handle that is no file (an event)
//   nul            the NUL device, a character device as a console is
//   readonly:PATH  PATH opened for reading only (as an output: writes are refused)
//   pipe           (INPUT only) an anonymous pipe, fed with this program's own
//                  standard input, whose writing end is then closed
// It waits for PROGRAM and exits with its exit status, or 125 when it cannot
// start it.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>
#include <string>

namespace {

HANDLE Inheritable(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return handle;
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
        return INVALID_HANDLE_VALUE;
    }
    return copy;
}

// The child's handle for one stream; `feed` receives the pipe's writing end.
bool ChildHandle(const char* mode, DWORD standard, HANDLE* child, HANDLE* feed) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    if (std::strcmp(mode, "inherit") == 0) {
        *child = Inheritable(GetStdHandle(standard));
    } else if (std::strcmp(mode, "none") == 0) {
        *child = INVALID_HANDLE_VALUE;
    } else if (std::strcmp(mode, "null") == 0) {
        *child = nullptr;
    } else if (std::strcmp(mode, "event") == 0) {
        *child = CreateEventA(&inherited, TRUE, FALSE, nullptr);
    } else if (std::strcmp(mode, "nul") == 0) {
        *child = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    } else if (std::strncmp(mode, "readonly:", 9) == 0) {
        *child = CreateFileA(mode + 9, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    } else if (std::strcmp(mode, "pipe") == 0 && standard == STD_INPUT_HANDLE) {
        HANDLE reading = nullptr;
        if (!CreatePipe(&reading, feed, &inherited, 0)) return false;
        SetHandleInformation(*feed, HANDLE_FLAG_INHERIT, 0);
        *child = reading;
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 125;
    HANDLE feed = nullptr;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    if (!ChildHandle(argv[1], STD_INPUT_HANDLE, &startup.hStdInput, &feed) ||
        !ChildHandle(argv[2], STD_OUTPUT_HANDLE, &startup.hStdOutput, &feed) ||
        !ChildHandle(argv[3], STD_ERROR_HANDLE, &startup.hStdError, &feed)) {
        return 125;
    }
    std::string command = std::string("\"") + argv[4] + "\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        return 125;
    }
    if (feed != nullptr) {
        // The whole input, then the end of the pipe: the writer has gone.
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        char buffer[4096];
        DWORD count = 0;
        while (ReadFile(input, buffer, sizeof buffer, &count, nullptr) && count > 0) {
            DWORD written = 0;
            if (!WriteFile(feed, buffer, count, &written, nullptr)) break;
        }
        CloseHandle(feed);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 125;
    GetExitCodeProcess(process.hProcess, &status);
    return static_cast<int>(status);
}
