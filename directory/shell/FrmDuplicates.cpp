/*
 * Searches the contacts on a worker thread and merges the groups found. StartSearch fills
 * snapshot_ and starts worker_, which leaves interim groups in soFar_ under soFarLock_ and the
 * final ones in found_, and posts a message for each hand-over. The window's own thread alone
 * touches groups_ and ticked_, two parallel vectors whose index is the list's row. Searching()
 * stays true until SearchEnded joins the worker, and merging waits for that. A group holds contact
 * numbers of snapshot_, which RecordsOf turns into the record keys a merge needs.
 */
#include "directory/shell/FrmDuplicates.h"
#include "directory/exchange/ContactImport.h"
#include "directory/shell/FrmMergeContacts.h"
#include "winui/Seam.h"
#include <commctrl.h>
#include <algorithm>

namespace {

const char* const kCaption = "Find duplicates";

// Only 1 takes the singular: "1 group", but "0 groups" and "2 groups".
std::string CountOf(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

TFrmDuplicates::TFrmDuplicates(HWND owner, TVNTRData& data)
    : winui::DialogForm({.caption = kCaption,
                         .bounds = {0, 0, 600, 372},
                         .clientSize = true,
                         .position = winui::FormPosition::ScreenCenter,
                         .border = winui::FormBorder::Dialog}),
      Lbl_Groups(*this, {.bounds = {12, 12, 0, 0},
                         .caption = "&Groups of contacts that are likely one person (Merge all merges the ticked):"}),
      Lst_Groups(*this, {.bounds = {12, 30, 576, 240}, .checkBoxes = true}),
      Bar_Progress(*this, {.bounds = {12, 278, 576, 16}, .range = 1000}),
      Lbl_Status(*this, {.bounds = {12, 302, 576, 13}, .autoSize = false, .showAccelChar = false}),
      Btn_Merge(*this, {.bounds = {244, 336, 80, 25}, .caption = "&Merge...", .isDefault = true,
                        .onClick = [this] { MergeSelected(); }}),
      Btn_MergeAll(*this, {.bounds = {332, 336, 80, 25}, .caption = "Merge &all...", .onClick = [this] { MergeTicked(); }}),
      Btn_Stop(*this, {.bounds = {420, 336, 80, 25}, .caption = "&Stop", .onClick = [this] { progress_.stop = true; }}),
      Btn_Close(*this, {.bounds = {508, 336, 80, 25}, .caption = "Close", .onClick = [this] { EndModal(IDCANCEL); }}),
      data_(data) {
    // Enter can arrive while Btn_Merge is disabled, so MergeSelected itself checks for a running
    // search or a missing selection.
    OnEnter = [this] { MergeSelected(); };
    OnEscape = [this] { EndModal(IDCANCEL); };
    // For a top-level window GWLP_HWNDPARENT sets the owner, which keeps this window above it.
    if (owner)
        SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    Lst_Groups.SetColumns({{"Contacts", Lst_Groups.Scaled(370)}, {"Why", Lst_Groups.Scaled(200)}});
    Lst_Groups.CellText = [this](int row, int column) { return CellOf(row, column); };
    // A row past the end reads as unticked: ticked_ is resized before the list learns its new row
    // count.
    Lst_Groups.Checked = [this](int row) { return static_cast<std::size_t>(row) < ticked_.size() && ticked_[static_cast<std::size_t>(row)]; };
    Lst_Groups.OnToggle = [this](int row) {
        if (Searching())
            return; // the groups so far give way to the next ones
        ticked_.at(static_cast<std::size_t>(row)) = !ticked_.at(static_cast<std::size_t>(row));
    };
    progressTimer_.OnTick = [this] { ShowProgress(); };
    // Last, as the search uses the window handle, the captions and the timer's handler set up
    // above.
    StartSearch();
}

TFrmDuplicates::~TFrmDuplicates() {
    // The worker reads snapshot_ and writes members of this object, so it must end before they are
    // destroyed; destroying a joinable std::thread would also end the program. Waiting here cannot
    // deadlock on the worker's messages, since PostMessageW does not wait for this thread to
    // handle them.
    progress_.stop = true;
    if (worker_.joinable())
        worker_.join();
}

void TFrmDuplicates::StartSearch() {
    const exchange::TableFields fields(data_.DataSet());
    // Kept after the search too: CellOf and RecordsOf look up the groups' contact numbers in it,
    // so it must not be replaced while groups_ still refers to it.
    snapshot_ = std::make_unique<const duplicates::ContactSnapshot>(data_.DataSet(), fields);
    const std::string looking = "Looking through " + CountOf(snapshot_->size(), "contact", "contacts") + "...";
    Lbl_Status.SetCaption(looking);
    SetText(std::string(kCaption) + " - " + looking);
    // The handle is taken here, on the window's thread, and copied into the worker, which touches
    // no control and only posts to it.
    worker_ = std::thread([this, hwnd = Handle()] {
        try {
            found_ = duplicates::FindDuplicates(*snapshot_, progress_, [this, hwnd](auto groups) {
                const std::lock_guard<std::mutex> lock(soFarLock_);
                // Newer groups replace those the window has not fetched yet, so two messages may
                // find only one list.
                soFar_ = std::move(groups);
                PostMessageW(hwnd, kGroupsSoFar, 0, 0);
            });
        } catch (...) {
            found_.reset(); // out of memory: found nothing
        }
        // Posted on success, stop and failure alike, after found_ has its final state; without it
        // the window would stay in its searching state.
        PostMessageW(hwnd, kSearchEnded, 0, 0);
    });
    progressTimer_.Start(100);
    // Comes after the thread's start, because Searching() asks whether worker_ is joinable.
    EnableButtons();
}

void TFrmDuplicates::ShowProgress() {
    // A total of 0 leaves the bar alone and avoids a division by zero. Otherwise the bar's 1000
    // steps are shared out: 250 done of 2000 gives 125. The ull constant makes the product 64 bits
    // wide.
    const std::size_t total = progress_.total;
    if (total > 0)
        Bar_Progress.SetPosition(static_cast<int>(1000ull * progress_.done / total));
}

// Ticks every group afresh, which is why OnToggle ignores the user during a search. The vectors
// are filled before SetRowCount, since the list's callbacks read them. An existing selection is
// left as it is, so interim lists do not throw the user back to the first row.
void TFrmDuplicates::ShowGroups(std::vector<duplicates::DuplicateGroup> groups) {
    groups_ = std::move(groups);
    ticked_.assign(groups_.size(), true);
    Lst_Groups.SetRowCount(static_cast<int>(groups_.size()));
    if (!groups_.empty() && Lst_Groups.Selected() < 0)
        Lst_Groups.Select(0);
}

void TFrmDuplicates::ShowGroupsSoFar() {
    std::optional<std::vector<duplicates::DuplicateGroup>> groups;
    {
        // The lock covers just the swap, so the worker is not held up while the list is refilled.
        const std::lock_guard<std::mutex> lock(soFarLock_);
        groups.swap(soFar_);
    }
    // Nothing is there if an earlier message already took the list. Once the search has ended, a
    // late interim list must not replace the final one.
    if (groups && Searching())
        ShowGroups(std::move(*groups));
}

void TFrmDuplicates::SearchEnded() {
    // Joining first makes found_ readable without a lock and turns Searching() false, which
    // EnableButtons below depends on.
    worker_.join();
    progressTimer_.Stop();
    SetText(kCaption);
    Bar_Progress.SetPosition(1000);
    // A value in found_ means a completed search, even with no groups in it. Without one, a set
    // stop flag keeps the interim groups listed and open to merging; otherwise the search failed
    // and the list is emptied.
    if (found_) {
        ShowGroups(std::move(*found_));
        Lbl_Status.SetCaption(groups_.empty() ? "No duplicates found." : CountOf(groups_.size(), "group", "groups") + " found.");
    } else if (progress_.stop) {
        Lbl_Status.SetCaption("Stopped: " + CountOf(groups_.size(), "group", "groups") + " found so far.");
    } else {
        ShowGroups({});
        Lbl_Status.SetCaption("The search ran out of memory.");
    }
    EnableButtons();
    Lst_Groups.SetFocus();
}

// Must run after each change of Searching() or, once the search is over, of whether groups_ is
// empty.
void TFrmDuplicates::EnableButtons() {
    Btn_Stop.SetEnabled(Searching());
    Btn_Merge.SetEnabled(!Searching() && !groups_.empty());
    Btn_MergeAll.SetEnabled(!Searching() && !groups_.empty());
    // A button disabled under the keyboard's focus leaves the keys nowhere to go: the list takes them, or Close.
    const HWND focus = GetFocus();
    // Focus moves only while this window is active, and only if no window has it or a disabled
    // child holds it.
    if (GetActiveWindow() == Handle() && (!focus || (IsChild(Handle(), focus) && !IsWindowEnabled(focus)))) {
        if (groups_.empty())
            Btn_Close.SetFocus();
        else
            Lst_Groups.SetFocus();
    }
}

std::string TFrmDuplicates::CellOf(int row, int column) const {
    // The list may ask for a row of the count it had before a merge took a group away.
    if (row < 0 || static_cast<std::size_t>(row) >= groups_.size())
        return {};
    const duplicates::DuplicateGroup& group = groups_[static_cast<std::size_t>(row)];
    std::string text;
    if (column == 1) {
        // Reasons appear in the order of their enum values, and the separator is added only when
        // text already holds something: two reasons read "first; second".
        for (std::size_t r = 0; r < duplicates::kReasonCount; ++r)
            if (group.Has(static_cast<duplicates::Reason>(r)))
                (text += text.empty() ? "" : "; ") += duplicates::ReasonText(static_cast<duplicates::Reason>(r));
        return text;
    }
    using duplicates::Compared;
    // Names come from the snapshot, not the table, so a row keeps the text it had when the search
    // began. ContactName gets just these four fields to build a name from.
    for (const std::uint32_t c : group.contacts) {
        exchange::Contact shown;
        shown[exchange::ContactField::FirstName] = snapshot_->Value(c, Compared::FirstName);
        shown[exchange::ContactField::LastName] = snapshot_->Value(c, Compared::LastName);
        shown[exchange::ContactField::Company] = snapshot_->Value(c, Compared::Company);
        shown[exchange::ContactField::Mail] = snapshot_->Value(c, Compared::Mail);
        (text += text.empty() ? "" : "  |  ") += exchange::ContactName(shown);
    }
    return text;
}

// Keeps the group's order, which matters because the first record is the one a merge keeps. A
// group number out of range throws from at().
std::vector<dataset::DataSet::RecordKey> TFrmDuplicates::RecordsOf(std::size_t group) const {
    std::vector<dataset::DataSet::RecordKey> records;
    for (const std::uint32_t c : groups_.at(group).contacts)
        records.push_back(snapshot_->KeyOf(c));
    return records;
}

bool TFrmDuplicates::Apply(std::size_t group, const exchange::Contact& merged) {
    const exchange::TableFields fields(data_.DataSet());
    if (duplicates::ApplyMerge(data_.DataSet(), fields, RecordsOf(group), merged))
        return true;
    winui::seam().ShowMessage(Handle(), "Some of these contacts are no longer in the table; nothing was merged.",
                              kCaption);
    return false;
}

void TFrmDuplicates::RemoveGroups(const std::vector<bool>& merged) {
    std::size_t kept = 0, first = groups_.size();
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        // merged needs one entry for each group in groups_.
        if (merged[g]) {
            first = std::min(first, g);
            continue;
        }
        groups_[kept] = std::move(groups_[g]);
        ticked_[kept] = ticked_[g];
        ++kept;
    }
    groups_.resize(kept);
    ticked_.resize(kept);
    Lst_Groups.SetRowCount(static_cast<int>(kept));
    // Selects the row that moved up into the first gap, or the last row if the gap was at the end.
    // With rows 1 and 2 of four merged, first is 1 and kept is 2, so row 1 is selected.
    if (kept > 0)
        Lst_Groups.Select(static_cast<int>(std::min(first, kept - 1)));
    Lbl_Status.SetCaption(CountOf(kept, "group", "groups") + " left.");
    EnableButtons();
}

void TFrmDuplicates::MergeSelected() {
    const int row = Lst_Groups.Selected();
    if (Searching() || row < 0)
        return;
    const auto group = static_cast<std::size_t>(row);
    const exchange::TableFields fields(data_.DataSet());
    // The contacts are read from the table now, not from the snapshot, so the merge window shows
    // their present values.
    TFrmMergeContacts window(Handle(), duplicates::GroupMerge(duplicates::ContactsOf(data_.DataSet(), fields, RecordsOf(group))));
    // The group leaves the list only after OK and a successful merge; on Cancel or a failure it
    // stays.
    if (window.ShowModal() == IDOK && Apply(group, window.Merge().Result())) {
        std::vector<bool> merged(groups_.size(), false);
        merged[group] = true;
        RemoveGroups(merged);
    }
    Lst_Groups.SetFocus();
}

void TFrmDuplicates::MergeTicked() {
    if (Searching())
        return;
    std::size_t groups = 0, going = 0;
    for (std::size_t g = 0; g < groups_.size(); ++g)
        if (ticked_[g]) {
            ++groups;
            // Each group keeps one contact, so ticked groups of 3 and 2 contacts count as 3 to be
            // deleted.
            going += groups_[g].contacts.size() - 1;
        }
    if (groups == 0) {
        winui::seam().ShowMessage(Handle(), "No group is ticked.", kCaption);
        return;
    }
    if (!winui::seam().Confirm(Handle(),
                               "Merge " + CountOf(groups, "group", "groups") + "? " +
                                   CountOf(going, "contact", "contacts") +
                                   " will be deleted, each group kept as its first contact with the values "
                                   "the others add.",
                               kCaption))
        return;
    const exchange::TableFields fields(data_.DataSet());
    std::vector<bool> merged(groups_.size(), false);
    {
        // One stored order for all: each merge in it finds the view as it leaves it.
        const exchange::StoredOrder stored(data_.DataSet());
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            if (!ticked_[g])
                continue;
            // The choices are left as GroupMerge sets them up, so Result() gives the default merge
            // without asking for each group.
            const duplicates::GroupMerge merge(duplicates::ContactsOf(data_.DataSet(), fields, RecordsOf(g)));
            // A merge that returns false leaves its entry false, and RemoveGroups then keeps that
            // group listed.
            merged[g] = duplicates::ApplyMerge(data_.DataSet(), fields, RecordsOf(g), merge.Result());
        }
    }
    RemoveGroups(merged);
}

// The worker's two posted messages arrive here on the window's thread, where the controls and
// groups_ may be changed.
LRESULT TFrmDuplicates::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kSearchEnded) {
        SearchEnded();
        return 0;
    }
    if (msg == kGroupsSoFar) {
        ShowGroupsSoFar();
        return 0;
    }
    return winui::DialogForm::OnMessage(msg, wParam, lParam);
}
