#include "directory/shell/ImportRequest.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf16.h"
#include <shellapi.h>
#include <vector>

namespace {

// Marks the WM_COPYDATA of an import request among whatever else a program may be sent.
const ULONG_PTR kImportRequest = 0x56494D50; // "VIMP"
// A running window that does not take the request within this time is hung: the file is not lost, the
// new start opens the directory itself.
const UINT kHandOffTimeoutMs = 5000;

using UniqueProcess = platform::Unique<HANDLE, &CloseHandle>;

std::wstring FullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length;
    while ((length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr)) >
           full.size())
        full.resize(length);
    if (length == 0)
        return path;
    full.resize(length);
    return full;
}

std::wstring ProgramFileOf(HANDLE process) {
    std::wstring path(32768, L'\0');
    DWORD length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &length))
        return {};
    path.resize(length);
    return path;
}

bool SameFile(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

struct Search {
    std::wstring program;
    std::vector<HWND> windows;
};

// Every main window of the directory: the program's forms without an owner (the search and about windows
// are owned by the main one).
BOOL CALLBACK CollectMainWindow(HWND window, LPARAM searchPointer) {
    Search& search = *reinterpret_cast<Search*>(searchPointer);
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::string(className) != "winui.Form" || GetWindow(window, GW_OWNER))
        return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    UniqueProcess process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (process.Valid() && SameFile(ProgramFileOf(process.Get()), search.program))
        search.windows.push_back(window);
    return TRUE;
}

std::wstring OwnProgramFile() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
        path.resize(path.size() * 2);
    path.resize(length);
    return path;
}

} // namespace

std::optional<std::string> ImportRequestOf(const std::wstring& commandLine) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(commandLine.c_str(), &count);
    if (!arguments)
        return std::nullopt;
    std::optional<std::string> path;
    for (int i = 1; i + 1 < count && !path; ++i)
        if (CompareStringOrdinal(arguments[i], -1, L"/import", -1, TRUE) == CSTR_EQUAL)
            path = platform::Utf8FromUtf16(FullPath(arguments[i + 1]));
    LocalFree(arguments);
    return path;
}

bool HandImportToRunningDirectory(const std::string& path) {
    Search search{.program = OwnProgramFile(), .windows = {}};
    EnumWindows(CollectMainWindow, reinterpret_cast<LPARAM>(&search));
    for (HWND window : search.windows) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        // The window that imports comes to the front: this start may give it the foreground.
        AllowSetForegroundWindow(processId);
        COPYDATASTRUCT data{.dwData = kImportRequest,
                            .cbData = static_cast<DWORD>(path.size()),
                            .lpData = const_cast<char*>(path.data())};
        DWORD_PTR taken = FALSE;
        if (SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                                kHandOffTimeoutMs, &taken) &&
            taken == TRUE)
            return true;
    }
    return false;
}

std::optional<std::string> ImportRequestIn(const COPYDATASTRUCT& data) {
    if (data.dwData != kImportRequest || (data.cbData > 0 && !data.lpData))
        return std::nullopt;
    return std::string(static_cast<const char*>(data.lpData), data.cbData);
}
