/*
 * Turns the calling thread's last system error into an Exception that names the file. Call these
 * functions straight after the failed call, since another system call may overwrite the error
 * code.
 */
#include "platform/SystemError.h"
#include "platform/Exception.h"
#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace platform {

#ifdef _WIN32
std::string LastErrorText() {
    const DWORD code = GetLastError();
    char buffer[512];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                             buffer, sizeof buffer, nullptr);
    // "Access is denied." with its line end becomes "Access is denied"; if nothing is left, the
    // number is given instead.
    while (n > 0 &&
           (buffer[n - 1] == '\r' || buffer[n - 1] == '\n' || buffer[n - 1] == ' ' || buffer[n - 1] == '.'))
        --n;
    return n > 0 ? std::string(buffer, n) : "system error " + std::to_string(static_cast<unsigned>(code));
}
#else
std::string LastErrorText() {
    return std::strerror(errno);
}
#endif

void FailOnFile(const std::string& what, const std::string& path) {
    throw Exception(what + " '" + path + "': " + LastErrorText());
}

} // namespace platform
