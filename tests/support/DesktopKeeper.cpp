// desktop_keeper.exe: holds the Wine virtual desktop open for a whole ctest run (scripts/ctest-wine).
//
// Wine's desktop is a process of its own, explorer.exe /desktop, started by the first program that needs it,
// and it inherits that program's standard output and error. It ends a second after its last other user has
// gone. Started by a test, it therefore kept that test's output pipe for as long as later tests kept the
// desktop busy, and ctest, which waits for a test's pipe to close, held the finished test until its timeout.
// Started first by this program, whose output goes nowhere, it outlives every test and holds no test's pipe.
#include <windows.h>

// desktop_keeper.exe <file>: <file> is made once the desktop is up.
int main(int argc, char** argv) {
    // Connects this thread to the desktop, and starts explorer.exe /desktop for it and waits for it.
    if (!GetDesktopWindow())
        return 1;
    if (argc > 1)
        CloseHandle(CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    Sleep(INFINITE); // until ctest-wine stops the Wine server
    return 0;
}
