#include "winui/ProgressBox.h"
#include "winui/ProgressBar.h"
#include "winui/Button.h"
#include "winui/DialogForm.h"
#include "winui/Label.h"
#include <commctrl.h>
#include <algorithm>
#include <vector>

namespace winui {
namespace {

// The boxes waiting for their delay, found again by their thread timer.
std::vector<std::pair<UINT_PTR, ProgressBox*>>& waiting() {
    static std::vector<std::pair<UINT_PTR, ProgressBox*>> boxes;
    return boxes;
}

} // namespace

ProgressBox::ProgressBox(HWND owner, std::string caption, std::string text, unsigned delayMs)
    : owner_(owner), caption_(std::move(caption)), text_(std::move(text)) {
    if (delayMs == 0) {
        ShowBox();
        return;
    }
    delay_ = SetTimer(nullptr, 0, delayMs, DelayEnded);
    waiting().emplace_back(delay_, this);
}

ProgressBox::~ProgressBox() {
    if (delay_) {
        KillTimer(nullptr, delay_);
        std::erase_if(waiting(), [this](const auto& entry) { return entry.second == this; });
    }
    const bool active = form_ && GetForegroundWindow() == form_->Handle();
    bar_.reset();
    cancel_.reset();
    label_.reset();
    form_.reset();
    if (active && owner_)
        SetForegroundWindow(owner_);
}

void CALLBACK ProgressBox::DelayEnded(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto& boxes = waiting();
    const auto at =
        std::find_if(boxes.begin(), boxes.end(), [id](const auto& entry) { return entry.first == id; });
    if (at == boxes.end())
        return;
    ProgressBox* box = at->second;
    boxes.erase(at);
    box->delay_ = 0;
    box->ShowBox();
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
    bar_ = std::make_unique<ProgressBar>(*form_,
                                         ProgressBar::Args{.bounds = {12, 34, 336, 18}, .range = kBarRange});
    bar_->SetPosition(position_);
    cancel_ = std::make_unique<Button>(*form_, Button::Args{.bounds = {264, 66, 84, 25},
                                                            .caption = "Cancel",
                                                            .isDefault = true,
                                                            .onClick = [this] { Cancel(); },
                                                            .enabled = !cancelDisabled_});
    form_->OnEscape = [this] { Cancel(); };
    form_->OnClose = [this](CloseAction& action) {
        Cancel();
        action = CloseAction::None;
    };
    if (owner_)
        SetWindowLongPtrA(form_->Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_));
    form_->Show();
    SetForegroundWindow(form_->Handle());
    cancel_->SetFocus();
}

void ProgressBox::Cancel() {
    if (cancelDisabled_ || cancelled_)
        return;
    cancelled_ = true;
    DisableCancel();
    if (OnCancel)
        OnCancel();
}

void ProgressBox::SetProgress(std::size_t done, std::size_t total) {
    position_ = total ? static_cast<int>(static_cast<double>(std::min(done, total)) / total * kBarRange) : 0;
    if (bar_)
        bar_->SetPosition(position_);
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
