/*
 * Puts the main window together and gives it its start-up behaviour. The constructor creates the
 * controls, then builds the menus and the detail page, connects events to handlers, and ends with
 * FormCreate, which opens the table and restores the window's last place. One table of rows drives
 * both the creation of the detail editors and their later layout, so labels, editors and tab order
 * stay in step. Buttons, menu items and keys lead to the same click methods, and the grid,
 * navigator and editors share the current record through DataSource1. The search and about windows
 * are attached afterwards by their setters.
 */
#include "directory/shell/FRm_test.h"
#include "directory/settings/UserOptions.h"
#include "directory/VNTRDirRes.h"
#include "directory/version/Version.h"
#include "winui/Application.h"
#include "winui/Seam.h"
#include <algorithm>

using namespace winui;
using winui::db::DBEdit;
using winui::db::NavButton;

namespace {

// The detail page: label and editor of each field, in the keyboard's tab order.
struct DetailRow {
    const char* label;
    // The TForm1 member that BuildDetailPage points at the editor it makes for this row.
    DBEdit* TForm1::*editor;
    const char* field;
    // Also the index into kLabelLeft and kEditorLeft, so a third column needs a third entry in
    // both, and a further pass in FitDetailPage.
    int column; // 0: left, 1: right
    int row;    // 1-based
    int rows = 1; // more than one: an editor of that many lines' height, of several lines
};
// Order matters twice: controls are created in it, and FitDetailPage pairs kDetailRows[i] with
// Labels[i]. An editor of two lines also uses up the next row number: Address stands at row 3 with
// 2 rows, so City starts at 5.
constexpr DetailRow kDetailRows[] = {
    {"Last Name:", &TForm1::DBEdt_LastName, "LastName", 0, 1},
    {"First Name:", &TForm1::DBEdt_FirstName, "FirstName", 0, 2},
    {"Company:", &TForm1::DBEdt_company, "Company", 0, 3},
    {"Phone:", &TForm1::DBEdt_Phone, "Phone", 0, 4},
    {"Direct Phone:", &TForm1::DBEdt_directPhone, "DirectPhone", 0, 5},
    {"Fax:", &TForm1::DBEdt_fax, "Fax", 0, 6},
    {"Title :", &TForm1::DBEdt_title, "Title", 0, 7},
    {"Paget :", &TForm1::DBEdt_paget, "Paget", 0, 8},
    {"HomePage :", &TForm1::DBEdt_homepage, "HomePage", 0, 9},
    {"KeyWord :", &TForm1::DBEdt_keywords, "KeyWords", 0, 10},
    {"Meeting Date:", &TForm1::DBEdt_MeetingDate, "MeetingDate", 1, 1},
    {"Meeting Local:", &TForm1::DBEdt_MeetingLocal, "MeetingLocal", 1, 2},
    // Two lines for the street, as imports bring it; the right column then ends with the left one.
    {"Address :", &TForm1::DBEdt_address, "Address", 1, 3, 2},
    {"City :", &TForm1::DBEdt_city, "City", 1, 5},
    {"Zip :", &TForm1::DBEdt_zip, "Zip", 1, 6},
    {"State :", &TForm1::DBEdt_state, "State", 1, 7},
    {"Country :", &TForm1::DBEdt_country, "Country", 1, 8},
    {"Mail :", &TForm1::DBEdt_mail, "Mail", 1, 9},
    {"Exe Name:", &TForm1::DBEdt_ExeName, "ExeName", 1, 10},
};
// Left edges by column in design units. FitDetailPage scales them to the screen and moves them
// right when a label is too wide.
constexpr int kLabelLeft[] = {24, 304};
constexpr int kEditorLeft[] = {104, 384};

db::DBNavigator::Args navigatorArgs() {
    db::DBNavigator::Args args{.align = Align::Client};
    args.hints = {"First", "Previous", "Next", "Last", "Insert", "Delete", "Edit", "Validate", "Cancel", ""};
    args.visibleButtons[static_cast<size_t>(NavButton::Refresh)] = false;
    args.maxButtonWidth = 66; // as wide as in the window at its designed size, and no wider
    return args;
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order written here. A
// panel must therefore be declared before the controls placed on it, PageControl1 before its two
// sheets, and DataSource1 before the navigator and the grid.
TForm1::TForm1()
    : Form({.caption = "Diravivore Vantoro Directory",
            .bounds = {0, 0, 598, 507},
            .position = FormPosition::ScreenCenter}),
      Panel1(*this, {.bounds = {0, 0, 0, 41}, .align = Align::Top, .bevel = Bevel::Raised}),
      SpeedButton1(Panel1, {.bounds = {8, 3, 49, 35},
                            .caption = "Save",
                            .glyph = IDB_SAVE,
                            .onClick = [this] { SaveDataClick(); },
                            .hint = "Save All Changes."}),
      SpeedButton2(Panel1, {.bounds = {64, 3, 49, 35},
                            .caption = "Reload",
                            .glyph = IDB_RELOAD,
                            .onClick = [this] { LoadDataClick(); },
                            .hint = "Refresh The Data.",
                            .showHint = false}),
      SpeedButton3(Panel1, {.bounds = {120, 3, 81, 35},
                            .caption = "Add a contact",
                            .glyph = IDB_ADDCONTACT,
                            .onClick = [this] { AddDataClick(); },
                            .hint = "Add A Contact"}),
      AddCard(Panel1, {.bounds = {208, 3, 81, 35},
                       .caption = "Add a card",
                       .glyph = IDB_ADDCARD,
                       .onClick = [this] { AddCardClick(); },
                       .hint = "Add a card"}),
      edt_quickSearch(Panel1, {.bounds = {300, 10, 176, 21},
                               .cue = "Quick search (Ctrl+F)",
                               .hint = "Shows the contacts that hold every word typed"}),
      Panel4(Panel1, {.bounds = {0, 0, 105, 0}, .align = Align::Right}),
      Image1(Panel4, {.align = Align::Client, .bitmap = IDB_LOGO, .center = true}),
      Panel3(*this, {.bounds = {0, 0, 0, 25}, .align = Align::Top}),
      DBNavigator1(Panel3, DataSource1, navigatorArgs()), Panel2(*this, {.align = Align::Client}),
      PageControl1(Panel2, {.align = Align::Client}), tab_List(PageControl1.AddPage("&List")),
      tab_detail(PageControl1.AddPage("&Detail")),
      DBGrid1(tab_List, DataSource1, {.align = Align::Client, .hint = "Right Click!"}),
      mem_copy(tab_List, {.bounds = {8, 8, 185, 89}, .visible = false}), FileDrag1(Handle()) {
    // The menu item pointers hold nothing usable until this call, and the setters and the editing
    // commands go through them. The detail page likewise has to exist before FitDetailPage
    // measures it.
    BuildMenu();
    BuildDetailPage();
    FitDetailPage();
    // The result is passed back to the search box: false means the search gave way to input and
    // has to be made again.
    edt_quickSearch.OnSearch = [this](const std::string& text) { return edt_quickSearchSearch(text); };
    quickSearchPreparation_.OnTick = [this] { PrepareQuickSearch(); };
    // The toolbar comes last in the keyboard's tab order, so the window starts with the focus where it
    // always did and the quick search is reached by Ctrl+F or Tab.
    SetWindowPos(Panel1.Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DBGrid1.SetPopupMenu(&PopupMenu1);
    DBGrid1.OnCellClick = [this](int, int) { RefreshContactMenu(); };
    DBGrid1.OnEnter = [this] { RefreshContactMenu(); };
    // A right click makes the row under the pointer current before the menu comes up; the menu then
    // describes and acts on that contact.
    PopupMenu1.OnPopup = [this] { RefreshContactMenu(); };
    // Dropping is still switched off here; FormCreate turns it on once the table is open, so this
    // handler is in place before the first drop.
    FileDrag1.OnDrop = [this](TFileDrag& sender) { FileDrag1Drop(sender); };
    // Enter stores the contact being typed, Escape drops it; Delete in the grid deletes the current one.
    OnEnterKey = [this] { Post1Click(); };
    OnEscapeKey = [this] { CancelChanges1Click(); };
    // True marks the key as dealt with. With Ctrl or Shift held the key is declined, which leaves
    // Ctrl+Delete to the shortcut of the Delete contact menu item.
    DBGrid1.OnKey = [this](WPARAM key) {
        if (key != VK_DELETE || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0)
            return false;
        DeleteContact1Click();
        return true;
    };
    // Built when the question is asked, so it names the contact that is current at that moment.
    DBNavigator1.DeleteQuestion = [this] { return "Delete the contact " + CurrentContactName() + "?"; };
    DataSource1.AddLink(editingCommandsLink_);
    // The grid reports a column number, while sorting goes by field name, so the number is
    // translated at the time of the click.
    DBGrid1.OnTitleClick = [this](int column) { DBGrid1TitleClick(DBGrid1.FieldNameOf(column)); };
    OnClose = [this](CloseAction& action) { FormClose(action); };
    // Typing into the detail page and the navigator's changes wait while a sync, an import or an export runs.
    DataSource1.MayChange = [this] { return !RefusedWhileBusy(Handle()); };
    // A search typed during the work may not have reached the table. When the box and the table
    // disagree at the end, the text in the box is applied, without a stop check, so this pass does
    // not give way to input.
    work_.OnEnd = [this] {
        if (ContactData && ContactData->DataSet().QuickSearchText() != edt_quickSearch.Text())
            ApplyQuickSearch(edt_quickSearch.Text(), {});
    };
    // Comes last because it opens the table, whose state changes reach the link and handlers
    // connected above.
    FormCreate();
}

// Takes the wiring apart while the members still exist. The link goes first, so detaching the
// table no longer calls EnableEditingCommands. ContactData is cleared because work_ is the first
// member destroyed after this body, and its OnEnd handler tests that pointer before using the
// table.
TForm1::~TForm1() {
    DataSource1.RemoveLink(editingCommandsLink_);
    DataSource1.SetDataSet(nullptr);
    ContactData = nullptr;
}

// Fills the menu bar and the grid's popup menu, and keeps a pointer to each item so that other
// methods can enable or change it. Letters after & differ within each menu, which is why Export
// takes p and Synchronize takes y; a new item needs a letter still free in its menu.
void TForm1::BuildMenu() {
    File1 = &MainMenu1.Add({.caption = "&File"});
    Save1 = &File1->Add({.caption = "&Save", .shortcut = Ctrl('S'), .onClick = [this] { SaveDataClick(); }});
    Refreh1 =
        &File1->Add({.caption = "&Reload", .shortcut = Ctrl('R'), .onClick = [this] { LoadDataClick(); }});
    N3 = &File1->Add({.caption = "-"});
    ImportContacts1 =
        &File1->Add({.caption = "&Import contacts...", .onClick = [this] { ImportContactsClick(); }});
    ExportContacts1 =
        &File1->Add({.caption = "Ex&port contacts...", .onClick = [this] { ExportContactsClick(); }});
    Synchronize1 = &File1->Add({.caption = "S&ynchronize"});
    SynchronizeNow1 = &Synchronize1->Add(
        {.caption = "S&ynchronize now", .shortcut = Ctrl('Y'), .onClick = [this] { SynchronizeClick(); }});
    SyncSettings1 = &Synchronize1->Add({.caption = "&Settings...", .onClick = [this] { SyncSettingsClick(); }});
    N1 = &File1->Add({.caption = "-"});
    Exit1 = &File1->Add({.caption = "&Exit", .shortcut = Ctrl('Q'), .onClick = [this] { Exit1Click(); }});

    Edit2 = &MainMenu1.Add({.caption = "&Edit"});
    Copy1 = &Edit2->Add({.caption = "&Copy ", .shortcut = Ctrl('C'), .onClick = [this] { Copy1Click(); }});
    Paste1 = &Edit2->Add({.caption = "&Paste", .shortcut = Ctrl('V'), .onClick = [this] { Paste1Click(); }});
    Cut1 = &Edit2->Add({.caption = "C&ut", .shortcut = Ctrl('X'), .onClick = [this] { Cut1Click(); }});
    N4 = &Edit2->Add({.caption = "-"});
    QuickSearch1 = &Edit2->Add(
        {.caption = "&Quick search", .shortcut = Ctrl('F'), .onClick = [this] { QuickSearch1Click(); }});

    Contacts1 = &MainMenu1.Add({.caption = "&Contacts"});
    Addacontact1 = &Contacts1->Add({.caption = "&Add a contact", .onClick = [this] { AddDataClick(); }});
    AddaCard1 = &Contacts1->Add({.caption = "Add a ca&rd", .onClick = [this] { AddCardClick(); }});
    MakeCard1 = &Contacts1->Add({.caption = "&Make a card...", .onClick = [this] { MakeCard1Click(); }});
    FindDuplicates1 =
        &Contacts1->Add({.caption = "Find &duplicates...", .onClick = [this] { FindDuplicates1Click(); }});
    N5 = &Contacts1->Add({.caption = "-"});
    // Post, Cancel changes and Delete start disabled, as no table is open yet;
    // EnableEditingCommands switches them as the table's state changes.
    Post1 = &Contacts1->Add(
        {.caption = "&Post", .shortcut = Ctrl(VK_RETURN), .enabled = false, .onClick = [this] { Post1Click(); }});
    CancelChanges1 = &Contacts1->Add({.caption = "&Cancel changes",
                                      .shortcut = Key(VK_ESCAPE),
                                      .enabled = false,
                                      .onClick = [this] { CancelChanges1Click(); }});
    DeleteContact1 = &Contacts1->Add({.caption = "De&lete contact",
                                      .shortcut = Ctrl(VK_DELETE),
                                      .enabled = false,
                                      .onClick = [this] { DeleteContact1Click(); }});

    // A command directly on the menu bar, with no items below it. It stays disabled until
    // SetSearchWindow supplies a window.
    Search1 = &MainMenu1.Add({.caption = "&Search", .enabled = false, .onClick = [this] { Search1Click(); }});

    Help1 = &MainMenu1.Add({.caption = "&Help"});
    Contents1 = &Help1->Add(
        {.caption = "C&ontents", .shortcut = Key(VK_F1), .onClick = [this] { Contents1Click(); }});
    N2 = &Help1->Add({.caption = "-"});
    About1 = &Help1->Add({.caption = "&About", .enabled = false, .onClick = [this] { About1Click(); }});
    SetMenu(&MainMenu1);

    // These act on the current contact. RefreshContactMenu adapts them before the menu shows, so
    // the captions here are starting values.
    CopyData1 = &PopupMenu1.Add({.caption = "&Copy Data", .onClick = [this] { CopyData1Click(); }});
    Mailto1 = &PopupMenu1.Add({.caption = "&Mail to ", .onClick = [this] { Mailto1Click(); }});
    Visit1 = &PopupMenu1.Add({.caption = "&Visit", .onClick = [this] { Visit1Click(); }});
    Showmethecard1 =
        &PopupMenu1.Add({.caption = "&Show me the card", .onClick = [this] { Showmethecard1Click(); }});
}

// Creates a label and an editor for each row of kDetailRows. The vector editors_ owns the editors,
// and the DBEdt_ members are plain pointers to them, valid as long as the vector keeps them.
void TForm1::BuildDetailPage() {
    for (const DetailRow& r : kDetailRows) {
        // Rows are 24 units apart, the first at 16: row 3 gives 16 + 24 * 2 = 64. Address, two
        // rows high, gets 21 + 24 = 45 units and ends at 109, level with the bottom of a
        // single-line editor in row 4.
        int top = 16 + 24 * (r.row - 1);
        Labels.push_back(std::make_unique<Label>(
            tab_detail, Label::Args{.bounds = {kLabelLeft[r.column], top + 4, 0, 0}, .caption = r.label}));
        editors_.push_back(std::make_unique<DBEdit>(
            tab_detail, DataSource1,
            DBEdit::Args{.bounds = {kEditorLeft[r.column], top, 161, 21 + 24 * (r.rows - 1)},
                         .dataField = r.field,
                         .multiLine = r.rows > 1}));
        this->*r.editor = editors_.back().get();
    }
    // Has to follow the loop, which is what sets DBEdt_MeetingDate.
    DBEdt_MeetingDate->OnEnter = [this] { DBEdt_MeetingDateEnter(); };
    DBEdt_MeetingDate->OnExit = [this] { DBEdt_MeetingDateExit(); };
}

// Starts from the design positions at the current scale, not from where the controls stand now, so
// repeated calls do not add up their shifts. It then derives the smallest client size from the
// result and enlarges the window if it is below that.
void TForm1::FitDetailPage() {
    const int gap = Scaled(4), margin = Scaled(8);
    int shift = 0; // what the columns on the left took beyond their design
    RECT used{};   // the editors' extent on the page
    // Left column first, because its shift also moves the right one.
    for (int column : {0, 1}) {
        int widest = 0;
        for (std::size_t i = 0; i < std::size(kDetailRows); ++i)
            if (kDetailRows[i].column == column)
                widest = std::max(widest, Labels[i]->Width());
        const int labelLeft = Scaled(kLabelLeft[column]) + shift;
        // At 100% scale a widest left label of 90 needs 24 + 90 + 4 = 118, more than the designed
        // 104, so shift becomes 14. The right column's labels then start at 318 and its editors at
        // 398 or further right.
        const int editorLeft = std::max(Scaled(kEditorLeft[column]) + shift, labelLeft + widest + gap);
        shift = editorLeft - Scaled(kEditorLeft[column]);
        for (std::size_t i = 0; i < std::size(kDetailRows); ++i) {
            if (kDetailRows[i].column != column)
                continue;
            DBEdit& editor = *(this->*kDetailRows[i].editor);
            Labels[i]->SetPosition(labelLeft, Labels[i]->Top());
            editor.SetPosition(editorLeft, editor.Top());
            used.right = std::max<LONG>(used.right, editorLeft + editor.Width());
            used.bottom = std::max<LONG>(used.bottom, editor.Top() + editor.Height());
        }
    }
    // The page's place in the window while the window has its designed size: what lies around it stays.
    RECT page{};
    GetWindowRect(tab_detail.Handle(), &page);
    // Screen coordinates become client coordinates of this window; the rectangle is converted as
    // two points, hence the 2.
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&page), 2);
    const RECT client = ClientRect();
    // What the window needs besides the page itself, such as panels and tabs. It is measured as a
    // difference, so it holds for the window's present size whatever that is.
    const LONG aroundWidth = client.right - (page.right - page.left);
    const LONG aroundHeight = client.bottom - (page.bottom - page.top);
    // The search box and the logo panel must not overlap: at 100% scale 300 + 176 + 8 + 105 = 589.
    const LONG toolbar = edt_quickSearch.Left() + edt_quickSearch.Width() + margin + Panel4.Width();
    const SIZE least{std::max(toolbar, aroundWidth + used.right + margin),
                     aroundHeight + used.bottom + margin};
    SetMinClientSize(least);
    // SetSize takes the outer size, so the missing client pixels are added to it. Each direction
    // is clamped at zero: a client area 20 too narrow but high enough grows by 20 in width and
    // keeps its height.
    if (client.right < least.cx || client.bottom < least.cy)
        SetSize(Width() + std::max<LONG>(0, least.cx - client.right),
                Height() + std::max<LONG>(0, least.cy - client.bottom));
}

// The two DPI values are not needed, since Scaled already works with the new one. Label widths
// depend on the font, so the fit is worked out again.
void TForm1::OnDpiChanged(int, int) {
    FitDetailPage();
}

// The search and about windows are the main window's own: above it, minimised and restored with it.
// The search window also answers the menu bar's shortcuts (Save, Exit, Help, ...).
void TForm1::SetSearchWindow(Form* window) {
    // The previous window is released completely before the new one is taken, so passing the same
    // window twice does not register its shortcuts twice. The window is not owned: if it is
    // destroyed before this one, pass null first, or the pointer kept here dangles.
    if (searchWindow_) {
        searchWindow_->RemoveShortcuts(MainMenu1);
        searchWindow_->SetOwner(nullptr);
    }
    searchWindow_ = window;
    DBGrid1.SetFloatingWindow(window ? window->Handle() : nullptr);
    Search1->SetEnabled(window != nullptr);
    if (window) {
        window->SetOwner(this);
        window->AddShortcuts(MainMenu1);
    }
}

void TForm1::SetAboutWindow(Form* window) {
    if (aboutWindow_)
        aboutWindow_->SetOwner(nullptr);
    // Null is allowed and disables the menu item again; as with the search window, the pointer is
    // merely borrowed.
    aboutWindow_ = window;
    About1->SetEnabled(window != nullptr);
    if (window)
        window->SetOwner(this);
}

// The order counts: the warning about an unwritable folder comes before the table opens, and drops
// are accepted after it, so a dropped card finds the table open.
void TForm1::FormCreate() {
    TVersion version(app().ExeName());
    SetText(version.ProductName + " " + version.ProductVersion + " " + version.LegalCopyright);
    CheckTableFolderWritable();
    OpenTable();
    FileDrag1.SetEnableDrop(true);
    PageControl1.SetActivePage(tab_List);
    app().SetHelpFile(HelpPath());
    // The imports and the sync ask their questions in windows of their own.
    UseQuestionWindows(QuestionBox, ChoiceListBox);
    // Without a kept place the centred position stands. The normal rectangle is passed even for a
    // maximised window, so that restoring it returns to the earlier size.
    if (const std::optional<user_options::WindowPlace> kept = user_options::MainWindowPlace())
        SetPlace({.normal = {kept->left, kept->top, kept->right, kept->bottom},
                  .maximized = kept->maximized});
}

// Goes through Close rather than ending the program, so FormClose runs as it does for the close
// box.
void TForm1::Exit1Click() {
    Close();
}

// Lets one menu command serve whichever control has the keyboard. GetFocus gives null when no
// window of this thread has the focus, and then nothing is sent.
void TForm1::SendToFocused(UINT msg) {
    if (HWND focus = GetFocus())
        SendMessageA(focus, msg, 0, 0);
}

void TForm1::Copy1Click() {
    SendToFocused(WM_COPY);
}
void TForm1::Cut1Click() {
    SendToFocused(WM_CUT);
}
void TForm1::Paste1Click() {
    SendToFocused(WM_PASTE);
}

// The menu item is disabled while no window is set, but the method is public, so the pointer is
// tested here as well.
void TForm1::About1Click() {
    if (aboutWindow_)
        aboutWindow_->ShowModal();
}
