#pragma once
#include <windows.h>
#include <shellapi.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Lets a window accept files dropped on it from the shell. It subclasses the window for its whole
// life, collects each drop into three parallel lists and fires OnDrop once per drop. The window must
// outlive the drop target or be destroyed while it still exists (the drop target lets go of it at
// WM_NCDESTROY). One drop target per window; other subclasses of the window, made before or after
// it, keep working when it goes.
class TFileDrag {
public:
    // owner may be null: such a drop target never takes drops.
    explicit TFileDrag(HWND owner);
    ~TFileDrag();
    TFileDrag(const TFileDrag&) = delete;
    TFileDrag& operator=(const TFileDrag&) = delete;

    const std::vector<std::string>& NameWithPath() const { return nameWithPath_; }
    const std::vector<std::string>& NameOnly() const { return nameOnly_; }
    const std::vector<std::string>& Extension() const { return extension_; }
    std::int32_t FileCount() const { return fileCount_; }

    bool EnableDrop() const { return enableDrop_; }
    // Tells the shell whether the owner window takes drops; with no owner only the flag changes.
    void SetEnableDrop(bool enable);

    // Size in characters that the path buffer reached during the last drop (it starts at 128).
    std::size_t LastBufferSize() const { return lastBufferSize_; }

    // Called once after each drop with this drop target; its errors are not caught here.
    std::function<void(TFileDrag& sender)> OnDrop;

private:
    void HookOwner(HWND owner);
    void UnhookOwner();
    LRESULT HandleOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CollectDroppedFiles(HDROP drop);
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);

    std::vector<std::string> nameWithPath_;
    std::vector<std::string> nameOnly_;
    std::vector<std::string> extension_;
    std::int32_t fileCount_ = 0;
    bool enableDrop_ = false;
    HWND OwnerWindow = nullptr;
    // The window's procedure once subclassed: while it is still that, no one subclassed it after us.
    LONG_PTR subclassedProc_ = 0;
    std::size_t lastBufferSize_ = 0;
};
