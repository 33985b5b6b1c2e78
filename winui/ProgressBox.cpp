#include "winui/ProgressBox.h"
#include "winui/Application.h"
#include "winui/Button.h"
#include "winui/DialogForm.h"
#include "winui/Label.h"
#include <commctrl.h>

namespace winui {
namespace {

constexpr int kBarRange = 1000;
constexpr ULONGLONG kPumpEveryMs = 30;

} // namespace

ProgressBox::ProgressBox(HWND owner, std::string caption, std::string text, unsigned delayMs)
    : owner_(owner), caption_(std::move(caption)), text_(std::move(text)), start_(GetTickCount64()),
      delayMs_(delayMs) {}

ProgressBox::~ProgressBox() {
    if (ownerDisabled_)
        EnableWindow(owner_, TRUE);
    if (bar_)
        DestroyWindow(bar_);
    cancel_.reset();
    label_.reset();
    form_.reset();
    if (ownerDisabled_)
        SetForegroundWindow(owner_);
}

HWND ProgressBox::Handle() const {
    return form_ ? form_->Handle() : nullptr;
}

HWND ProgressBox::CancelButton() const {
    return cancel_ ? cancel_->Handle() : nullptr;
}

void ProgressBox::ShowBox() {
    form_ = std::make_unique<DialogForm>(Form::Args{.caption = caption_,
                                              .bounds = {.width = 360, .height = 104},
                                              .clientSize = true,
                                              .position = FormPosition::ScreenCenter,
                                              .border = FormBorder::Dialog});
    label_ = std::make_unique<Label>(*form_, Label::Args{.bounds = {12, 12, 336, 13},
                                                        .caption = text_,
                                                        .autoSize = false,
                                                        .showAccelChar = false});
    bar_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 12, 34, 336, 18, form_->Handle(),
                           nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(bar_, PBM_SETRANGE32, 0, kBarRange);
    cancel_ = std::make_unique<Button>(*form_, Button::Args{.bounds = {264, 66, 84, 25},
                                                            .caption = "Cancel",
                                                            .isDefault = true,
                                                            .onClick = [this] { cancelled_ = true; },
                                                            .enabled = !cancelDisabled_});
    form_->OnEscape = [this] {
        if (!cancelDisabled_)
            cancelled_ = true;
    };
    form_->OnClose = [this](CloseAction& action) {
        if (!cancelDisabled_)
            cancelled_ = true;
        action = CloseAction::None;
    };
    if (owner_ && IsWindowEnabled(owner_)) {
        EnableWindow(owner_, FALSE);
        ownerDisabled_ = true;
    }
    if (owner_)
        SetWindowLongPtrA(form_->Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_));
    form_->Show();
    SetForegroundWindow(form_->Handle());
}

void ProgressBox::Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            cancelled_ = true;
            return;
        }
        if (!app().PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

bool ProgressBox::Step(std::size_t done, std::size_t total) {
    const ULONGLONG now = GetTickCount64();
    if (now - lastPump_ < kPumpEveryMs)
        return !cancelled_;
    lastPump_ = now;
    if (!form_ && now - start_ >= delayMs_)
        ShowBox();
    if (form_ && total)
        SendMessageA(bar_, PBM_SETPOS, static_cast<WPARAM>(static_cast<double>(done) / total * kBarRange), 0);
    if (form_)
        Pump();
    return !cancelled_;
}

void ProgressBox::SetText(const std::string& text) {
    text_ = text;
    if (label_)
        label_->SetCaption(text);
}

void ProgressBox::DisableCancel() {
    cancelDisabled_ = true;
    if (cancel_)
        cancel_->SetEnabled(false);
}

} // namespace winui
