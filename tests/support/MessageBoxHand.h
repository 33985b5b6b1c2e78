#pragma once
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <functional>
#include <string>

// A user's hand on the next real message box of this thread. A CBT hook sees the box activate and posts it a
// message of ours, so that the hand acts from inside the box's own loop, with the box up, active and focused,
// as a user acts on a box that is there. Should the box still be up once its loop has handled all that the
// hand did (the loop going idle tells its owner), the case fails and the box is ended, so nothing hangs.
class MessageBoxHand {
public:
    explicit MessageBoxHand(std::function<void(HWND box)> act) : act_(std::move(act)) {
        current = this;
        cbt_ = SetWindowsHookExA(WH_CBT, Activating, nullptr, GetCurrentThreadId());
        idle_ = SetWindowsHookExA(WH_CALLWNDPROC, OwnerIdle, nullptr, GetCurrentThreadId());
    }
    ~MessageBoxHand() {
        UnhookWindowsHookEx(idle_);
        UnhookWindowsHookEx(cbt_);
        current = nullptr;
    }
    MessageBoxHand(const MessageBoxHand&) = delete;
    MessageBoxHand& operator=(const MessageBoxHand&) = delete;

    bool Acted() const { return acted_; }
    // What the box showed when the hand came to it.
    const std::string& Text() const { return text_; }
    const std::string& Caption() const { return caption_; }
    bool HadButton(int id) const { return (buttons_ >> id & 1) != 0; }

private:
    static constexpr UINT_PTR kSubclass = 0x48414E44;
    static inline const UINT kAct = RegisterWindowMessageA("MessageBoxHand.Act");
    static inline thread_local MessageBoxHand* current = nullptr;

    static std::string TextOf(HWND window) {
        char text[512] = "";
        GetWindowTextA(window, text, sizeof text);
        return text;
    }

    static LRESULT CALLBACK Activating(int code, WPARAM wParam, LPARAM lParam) {
        MessageBoxHand* hand = current;
        if (code == HCBT_ACTIVATE && hand && !hand->box_) { // the first box only
            HWND window = reinterpret_cast<HWND>(wParam);
            char className[16] = "";
            GetClassNameA(window, className, sizeof className);
            if (lstrcmpA(className, "#32770") == 0) {
                hand->box_ = window;
                SetWindowSubclass(window, BoxProc, kSubclass, reinterpret_cast<DWORD_PTR>(hand));
                PostMessageA(window, kAct, 0, 0);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static LRESULT CALLBACK BoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
        auto* hand = reinterpret_cast<MessageBoxHand*>(data);
        if (msg == kAct) {
            // The question is the box's static text, which message boxes give the id 0xFFFF.
            hand->text_ = TextOf(GetDlgItem(box, 0xFFFF));
            hand->caption_ = TextOf(box);
            for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
                if (GetDlgItem(box, id))
                    hand->buttons_ |= 1u << id;
            hand->acted_ = true;
            hand->act_(box);
            return 0;
        }
        if (msg == WM_NCDESTROY) {
            RemoveWindowSubclass(box, BoxProc, kSubclass);
            hand->gone_ = true;
        }
        return DefSubclassProc(box, msg, wParam, lParam);
    }

    static LRESULT CALLBACK OwnerIdle(int code, WPARAM wParam, LPARAM lParam) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        MessageBoxHand* hand = current;
        if (code == HC_ACTION && hand && hand->acted_ && !hand->gone_ && sent->message == WM_ENTERIDLE &&
            sent->wParam == MSGF_DIALOGBOX && reinterpret_cast<HWND>(sent->lParam) == hand->box_) {
            ADD_FAILURE() << "the box \"" << hand->text_ << "\" stayed up after the user's answer";
            EndDialog(hand->box_, IDCANCEL);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    std::function<void(HWND)> act_;
    HHOOK cbt_ = nullptr;
    HHOOK idle_ = nullptr;
    HWND box_ = nullptr;
    bool acted_ = false;
    bool gone_ = false;
    std::string text_, caption_;
    unsigned buttons_ = 0;
};
