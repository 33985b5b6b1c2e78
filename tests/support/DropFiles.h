#pragma once
#include <windows.h>
#include <shlobj.h>
#include <cstring>
#include <string>
#include <vector>

// Builds a drop as the shell hands it over (ANSI paths after a DROPFILES header, a final extra
// terminator) and sends it to the window, which releases it. Returns the message's result.
inline LRESULT SendDrop(HWND window, const std::vector<std::string>& paths) {
    std::size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths)
        size += path.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = FALSE;
    char* next = reinterpret_cast<char*>(header) + sizeof(DROPFILES);
    for (const std::string& path : paths) {
        std::memcpy(next, path.c_str(), path.size() + 1);
        next += path.size() + 1;
    }
    GlobalUnlock(memory);
    return SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}
