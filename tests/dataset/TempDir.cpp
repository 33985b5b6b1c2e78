/*
 * Gets the process id with _getpid on Windows, getpid elsewhere.
 */
#include "TempDir.h"
#ifdef _WIN32
#include <process.h>
long TempDir::Pid() {
    return _getpid();
}
#else
#include <unistd.h>
long TempDir::Pid() {
    return getpid();
}
#endif
