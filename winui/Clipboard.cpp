#include "winui/Clipboard.h"
#include "platform/Exception.h"
#include "winui/Handle.h"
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

void SetClipboardText(HWND owner, const std::string& text) {
    UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
    if (!memory.Valid())
        throw platform::Exception("Not enough memory for the clipboard.");
    {
        GlobalLockGuard lock(memory.Get());
        if (!lock.data())
            throw platform::Exception("Not enough memory for the clipboard.");
        std::memcpy(lock.data(), text.c_str(), text.size() + 1);
    }
    ClipboardSession session(owner);
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, memory.Get()))
        throw platform::Exception("Cannot put the text on the clipboard.");
    memory.Release(); // the clipboard owns it now
}

std::string ClipboardText(HWND owner) {
    ClipboardSession session(owner);
    HANDLE data = GetClipboardData(CF_TEXT);
    if (!data)
        return {};
    GlobalLockGuard lock(data);
    if (!lock.data())
        return {};
    const char* text = static_cast<const char*>(lock.data());
    return std::string(text, strnlen(text, GlobalSize(data)));
}

} // namespace winui
