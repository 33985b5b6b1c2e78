#include "winui/Clipboard.h"
#include "platform/Exception.h"
#include "winui/Handle.h"
#include "platform/Utf16.h"
#include <cstring>

namespace winui {
namespace {

// OpenClipboard ... CloseClipboard. Another program may hold it for a moment, so it is tried a few times.
class ClipboardSession {
public:
    explicit ClipboardSession(HWND owner) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (OpenClipboard(owner))
                return;
            Sleep(20);
        }
        throw platform::Exception("Cannot open the clipboard.");
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    ~ClipboardSession() { CloseClipboard(); }
};

class GlobalLockGuard {
public:
    explicit GlobalLockGuard(HGLOBAL memory) : memory_(memory), data_(GlobalLock(memory)) {}
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
    ~GlobalLockGuard() {
        if (data_)
            GlobalUnlock(memory_);
    }
    void* data() const { return data_; }

private:
    HGLOBAL memory_;
    void* data_;
};

} // namespace

// The text goes as CF_UNICODETEXT: the system reads CF_TEXT in the code page of the clipboard's locale, not
// in the program's, so UTF-8 put there would reach every other program garbled. A program that asks for
// CF_TEXT gets the system's conversion from the UTF-16.
void SetClipboardText(HWND owner, const std::string& text) {
    const std::wstring units = platform::Utf16FromUtf8(text);
    const std::size_t bytes = (units.size() + 1) * sizeof(wchar_t);
    UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory.Valid())
        throw platform::Exception("Not enough memory for the clipboard.");
    {
        GlobalLockGuard lock(memory.Get());
        if (!lock.data())
            throw platform::Exception("Not enough memory for the clipboard.");
        std::memcpy(lock.data(), units.c_str(), bytes);
    }
    ClipboardSession session(owner);
    EmptyClipboard();
    if (!SetClipboardData(CF_UNICODETEXT, memory.Get()))
        throw platform::Exception("Cannot put the text on the clipboard.");
    memory.Release(); // the clipboard owns it now
}

std::string ClipboardText(HWND owner) {
    ClipboardSession session(owner);
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return {};
    GlobalLockGuard lock(data);
    if (!lock.data())
        return {};
    const auto* units = static_cast<const wchar_t*>(lock.data());
    return platform::Utf8FromUtf16({units, wcsnlen(units, GlobalSize(data) / sizeof(wchar_t))});
}

} // namespace winui
