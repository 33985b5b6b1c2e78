#include "winui/db/DBNavigator.h"
#include "winui/Application.h"
#include "winui/Form.h"
#include "winui/Seam.h"
#include <algorithm>

namespace winui::db {

using dataset::DataSetState;

DBNavigator::DBNavigator(Control& parent, DataSource& source, const Args& args)
    : source_(source), maxButtonWidth_(args.maxButtonWidth) {
    CreateHandle(&parent, "winui.Navigator", "", WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
                 args.bounds, true);
    for (int i = 0; i < kNavButtonCount; ++i) {
        auto which = static_cast<NavButton>(i);
        auto& button = buttons_[static_cast<size_t>(i)];
        button = std::make_unique<SpeedButton>(
            *this, SpeedButton::Args{.hint = args.hints[static_cast<size_t>(i)],
                                     .showHint = args.showHint,
                                     .visible = args.visibleButtons[static_cast<size_t>(i)]});
        button->SetGlyph([which](int dpi) { return NavigatorGlyph(which, dpi); }, 2);
        button->OnClick = [this, which] { BtnClick(which); };
    }
    if (args.align != Align::None)
        SetAlign(args.align);
    SetEnabled(args.enabled);
    SetVisible(args.visible);
    PlaceButtons();
    source_.AddLink(*this);
    UpdateButtons();
}

DBNavigator::~DBNavigator() {
    source_.RemoveLink(*this);
}

void DBNavigator::BtnClick(NavButton button) {
    if (!source_.Active())
        return;
    dataset::DataSet& ds = *source_.DataSet();
    if (button >= NavButton::Insert && button <= NavButton::Cancel && !source_.ChangeAllowed())
        return;
    switch (button) {
    case NavButton::First:
        ds.First();
        break;
    case NavButton::Prior:
        ds.Prior();
        break;
    case NavButton::Next:
        ds.Next();
        break;
    case NavButton::Last:
        ds.Last();
        break;
    case NavButton::Insert:
        ds.Insert();
        break;
    case NavButton::Delete: {
        Form* form = OwnerForm();
        const std::string question = DeleteQuestion ? DeleteQuestion() : "Delete record?";
        if (!seam().Confirm(form ? form->Handle() : nullptr, question, app().Title()))
            return;
        ds.Delete();
        break;
    }
    case NavButton::Edit:
        ds.Edit();
        break;
    case NavButton::Post:
        ds.Post();
        break;
    case NavButton::Cancel:
        ds.Cancel();
        break;
    case NavButton::Refresh:
        // An in-memory table has nothing to fetch again; showing it anew is all.
        Invalidate();
        break;
    }
    if (OnClick)
        OnClick(button);
}

void DBNavigator::UpdateButtons() {
    bool active = source_.Active();
    dataset::DataSet* ds = source_.DataSet();
    DataSetState state = active ? ds->State() : DataSetState::Inactive;
    bool editing = state == DataSetState::Edit || state == DataSetState::Insert;
    // Without an active dataset, row -1 and a count of 0 make each condition below false. With
    // three rows, row 0 turns First and Prior off and leaves Next and Last on (0 < 2); row 2 does
    // the reverse (2 < 2 fails).
    int row = active ? ds->CurrentRow() : -1;
    int rows = active ? ds->RowCount() : 0;
    auto enable = [this](NavButton b, bool on) { Button(b).SetEnabled(on); };
    enable(NavButton::First, row > 0);
    enable(NavButton::Prior, row > 0);
    enable(NavButton::Next, row >= 0 && row < rows - 1);
    enable(NavButton::Last, row >= 0 && row < rows - 1);
    enable(NavButton::Insert, active && !editing);
    enable(NavButton::Delete, active && rows > 0);
    enable(NavButton::Edit, active && !editing && rows > 0);
    enable(NavButton::Post, editing);
    enable(NavButton::Cancel, editing);
    enable(NavButton::Refresh, active);
}

void DBNavigator::PlaceButtons() {
    std::vector<SpeedButton*> shown;
    for (const auto& b : buttons_)
        if (b->Visible())
            shown.push_back(b.get());
    if (shown.empty())
        return;
    RECT r = ClientRect();
    int n = static_cast<int>(shown.size());
    const int width = maxButtonWidth_ > 0 ? std::min<int>(r.right, n * Scaled(maxButtonWidth_)) : r.right;
    for (int i = 0; i < n; ++i) {
        int left = width * i / n, right = width * (i + 1) / n;
        shown[static_cast<size_t>(i)]->SetBounds({left, 0, right - left, r.bottom});
    }
}

LRESULT DBNavigator::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SIZE)
        PlaceButtons();
    return Control::OnMessage(msg, wParam, lParam);
}

} // namespace winui::db
