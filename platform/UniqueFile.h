#pragma once
#include "platform/UniqueHandle.h"
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform {

// An open file of the operating system, closed when it goes.
struct FileTraits {
#ifdef _WIN32
    using Handle = HANDLE;
    static Handle Empty() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle handle) { CloseHandle(handle); }
#else
    using Handle = int;
    static Handle Empty() { return -1; }
    static void Close(Handle fd) { ::close(fd); }
#endif
};
using UniqueFile = UniqueHandle<FileTraits>;

} // namespace platform
