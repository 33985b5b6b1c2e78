#include "winui/QuestionBox.h"
#include "winui/Button.h"
#include "winui/DialogForm.h"
#include "winui/Label.h"
#include "winui/Toggle.h"
#include <algorithm>
#include <memory>

namespace winui {
namespace {

constexpr int kMargin = 12;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 25;
constexpr int kGap = 8;
constexpr int kFirstResult = 100; // above the results ShowModal gives of its own (IDCANCEL on closing)

} // namespace

int QuestionBox(HWND owner, const std::string& text, const std::string& caption,
                const std::vector<std::string>& buttons, const std::string& checkBox, bool& checked) {
    const int count = static_cast<int>(buttons.size());
    const int width = std::max(360, 2 * kMargin + count * kButtonWidth + (count - 1) * kGap);
    DialogForm box({.caption = caption,
                    .bounds = {.width = width, .height = 200},
                    .clientSize = true,
                    .position = FormPosition::ScreenCenter,
                    .border = FormBorder::Dialog});
    box.OnEnter = [&box] { box.EndModal(kFirstResult); };
    box.OnEscape = [&box, count] { box.EndModal(kFirstResult + count - 1); };
    Label question(box, {.bounds = {kMargin, kMargin, width - 2 * kMargin, 0},
                         .caption = text,
                         .wordWrap = true,
                         .showAccelChar = false});
    // Below the question, whose height is measured in pixels, the layout goes on in pixels.
    const auto px = [&box](int length) { return box.Scaled(length); };
    int top = px(kMargin) + question.Height() + px(kMargin);
    std::unique_ptr<CheckBox> check;
    if (!checkBox.empty()) {
        check =
            std::make_unique<CheckBox>(box, CheckBox::Args{.bounds = {kMargin, 0, width - 2 * kMargin, 17},
                                                           .caption = checkBox,
                                                           .checked = checked});
        check->SetPosition(px(kMargin), top);
        top += px(17 + kMargin);
    }
    std::vector<std::unique_ptr<Button>> row;
    int left = width - kMargin - count * kButtonWidth - (count - 1) * kGap;
    for (int i = 0; i < count; ++i) {
        row.push_back(std::make_unique<Button>(
            box, Button::Args{.bounds = {left, 0, kButtonWidth, kButtonHeight},
                              .caption = buttons[static_cast<std::size_t>(i)],
                              .isDefault = i == 0,
                              .onClick = [&box, i] { box.EndModal(kFirstResult + i); }}));
        row.back()->SetPosition(px(left), top);
        left += kButtonWidth + kGap;
    }
    RECT outer{0, 0, px(width), top + px(kButtonHeight + kMargin)};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(box.Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(box.Handle(), GWL_EXSTYLE)));
    box.SetSize(outer.right - outer.left, outer.bottom - outer.top);
    if (owner)
        SetWindowLongPtrA(box.Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    if (!row.empty())
        row.front()->SetFocus();
    const int result = box.ShowModal() - kFirstResult;
    if (check)
        checked = check->Checked();
    return result >= 0 && result < count ? result : count - 1;
}

} // namespace winui
