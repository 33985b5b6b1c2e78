#include "directory/drop/filedrag.h"
#include "winui/Application.h"
#include "platform/UniqueHandle.h"
#include <commctrl.h>

namespace {

const UINT_PTR kSubclassId = 0x44524F50;
const std::size_t kInitialBufferSize = 128;
const UINT kFileCountQuery = 0xFFFFFFFF;

// Whoever handles WM_DROPFILES releases the drop, also when collecting it fails.
using UniqueDrop = platform::Unique<HDROP, &DragFinish>;

struct PathParts {
    std::string name;
    std::string extension;
};

// The name follows the last backslash; its extension follows the name's first dot, so a dot in a
// folder never counts and my.card.exe has the extension card.exe.
PathParts SplitPath(const std::string& path) {
    std::size_t slash = path.rfind('\\');
    PathParts parts;
    parts.name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = parts.name.find('.');
    if (dot != std::string::npos)
        parts.extension = parts.name.substr(dot + 1);
    return parts;
}

} // namespace

TFileDrag::TFileDrag(HWND owner) {
    HookOwner(owner);
    SetEnableDrop(enableDrop_);
}

TFileDrag::~TFileDrag() {
    SetEnableDrop(false);
    UnhookOwner();
}

void TFileDrag::SetEnableDrop(bool enable) {
    enableDrop_ = enable;
    if (OwnerWindow)
        DragAcceptFiles(OwnerWindow, enable ? TRUE : FALSE);
}

void TFileDrag::HookOwner(HWND owner) {
    if (!owner || !IsWindow(owner) ||
        !SetWindowSubclass(owner, &TFileDrag::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
        enableDrop_ = false;
        return;
    }
    OwnerWindow = owner;
    subclassedProc_ = GetWindowLongPtrA(owner, GWLP_WNDPROC);
}

// Removing the last subclass puts back the procedure the window had before it, which would unhook whoever
// replaced the procedure after us. Then the subclass stays, passing every message on, until the window goes.
void TFileDrag::UnhookOwner() {
    if (!OwnerWindow)
        return;
    if (GetWindowLongPtrA(OwnerWindow, GWLP_WNDPROC) == subclassedProc_)
        RemoveWindowSubclass(OwnerWindow, &TFileDrag::SubclassProc, kSubclassId);
    else
        SetWindowSubclass(OwnerWindow, &TFileDrag::SubclassProc, kSubclassId, 0);
    OwnerWindow = nullptr;
}

LRESULT TFileDrag::HandleOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DROPFILES) {
        // A drop that arrives while dropping is off (sent rather than dropped) is released unread.
        if (enableDrop_)
            CollectDroppedFiles(reinterpret_cast<HDROP>(wParam));
        else
            DragFinish(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    return DefSubclassProc(OwnerWindow, message, wParam, lParam);
}

void TFileDrag::CollectDroppedFiles(HDROP drop) {
    std::vector<std::string> paths, names, extensions;
    std::size_t bufferSize = kInitialBufferSize;
    {
        UniqueDrop handle(drop);
        std::vector<char> buffer(bufferSize);
        UINT count = DragQueryFileA(handle.Get(), kFileCountQuery, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            UINT length = DragQueryFileA(handle.Get(), i, nullptr, 0);
            if (length + 1u > buffer.size())
                buffer = std::vector<char>(length + 1u);
            UINT copied = DragQueryFileA(handle.Get(), i, buffer.data(), static_cast<UINT>(buffer.size()));
            std::string path(buffer.data(), copied);
            PathParts parts = SplitPath(path);
            paths.push_back(std::move(path));
            names.push_back(std::move(parts.name));
            extensions.push_back(std::move(parts.extension));
        }
        bufferSize = buffer.size();
    }
    nameWithPath_ = std::move(paths);
    nameOnly_ = std::move(names);
    extension_ = std::move(extensions);
    fileCount_ = static_cast<std::int32_t>(nameWithPath_.size());
    lastBufferSize_ = bufferSize;
    if (OnDrop)
        OnDrop(*this);
}

LRESULT CALLBACK TFileDrag::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR self) {
    auto* drag = reinterpret_cast<TFileDrag*>(self);
    if (message == WM_NCDESTROY) {
        // The window goes first: let go of it so that nothing touches its handle afterwards.
        RemoveWindowSubclass(window, &TFileDrag::SubclassProc, kSubclassId);
        if (drag)
            drag->OwnerWindow = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    if (!drag)
        return DefSubclassProc(window, message, wParam, lParam);
    try {
        return drag->HandleOwnerMessage(message, wParam, lParam);
    } catch (...) {
        winui::app().ShowException();
        return 0;
    }
}
