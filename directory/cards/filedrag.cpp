#include "directory/cards/filedrag.h"
#include "winui/Application.h"
#include "platform/UniqueHandle.h"

namespace {

// The drop target a hooked window belongs to; a property leaves the window's user data to its owner.
const char* const kDropTargetProp = "VntrFileDrag";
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
    UnhookOwner();
    SetEnableDrop(false);
}

void TFileDrag::SetEnableDrop(bool enable) {
    enableDrop_ = enable;
    if (OwnerWindow)
        DragAcceptFiles(OwnerWindow, enable ? TRUE : FALSE);
}

void TFileDrag::HookOwner(HWND owner) {
    if (!owner || !IsWindow(owner)) {
        enableDrop_ = false;
        return;
    }
    OwnerWindow = owner;
    SetPropA(owner, kDropTargetProp, this);
    PreviousWindowProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(owner, GWLP_WNDPROC));
    SetWindowLongPtrA(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TFileDrag::HookWindowProc));
}

void TFileDrag::UnhookOwner() {
    if (!OwnerWindow || !PreviousWindowProc)
        return;
    SetWindowLongPtrA(OwnerWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviousWindowProc));
    RemovePropA(OwnerWindow, kDropTargetProp);
    PreviousWindowProc = nullptr;
}

LRESULT TFileDrag::HandleOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = OwnerWindow;
    WNDPROC previous = PreviousWindowProc;
    switch (message) {
    case WM_DROPFILES:
        // A drop that arrives while dropping is off (sent rather than dropped) is released unread.
        if (enableDrop_)
            CollectDroppedFiles(reinterpret_cast<HDROP>(wParam));
        else
            DragFinish(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_NCDESTROY:
        // The window goes first: let go of it so that nothing touches its handle afterwards.
        UnhookOwner();
        OwnerWindow = nullptr;
        break;
    default:
        break;
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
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

LRESULT CALLBACK TFileDrag::HookWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<TFileDrag*>(GetPropA(window, kDropTargetProp));
    if (!self)
        return DefWindowProcA(window, message, wParam, lParam);
    try {
        return self->HandleOwnerMessage(message, wParam, lParam);
    } catch (...) {
        winui::app().ShowException();
        return 0;
    }
}
