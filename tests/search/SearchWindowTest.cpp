/*
 * Drives the search window through its own controls and checks what that does to the table, the
 * history list and the registry. For each test the fixture clears the registry tree and the table
 * file, appends four contacts and publishes the table through the global ContactData; Open then
 * builds the window on top of that. Input arrives as window messages or typed keys. Results are
 * read back from the data set, the controls, raw registry values and the log of the recording
 * seam, where an empty log means that no message was shown. The table normally comes before the
 * window and outlives it; a few tests break that order on purpose.
 */
#include "directory/search/frmSearch2.h"
#include "directory/shell/FRm_test.h"
#include "tests/support/RawRegistry.h"
#include "RecordingSeam.h"
#include "tests/support/UserInput.h"
#include "winui/Application.h"
#include "winui/Font.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>

namespace {

using Strings = std::vector<std::string>;

// Root of the tree the fixture deletes. Tests also check that it is absent to prove that nothing
// at all was written.
const std::string company = "SOFTWARE\\ZezadodezeVantoro";
const std::string key = company + "\\VantoroDir";

// One sample row. The cities are picked so that City='Lyon' matches the first and third rows, with
// Jones between them; a filtered move is thus told apart from a plain one.
struct Contact {
    const char* lastName;
    const char* firstName;
    const char* city;
};
// In LastName order, the table's order.
const Contact contacts[] = {
    {"Johnson", "Kate", "Lyon"},
    {"Jones", "Jim", "Leeds"},
    {"Martin", "Jean", "Lyon"},
    {"Mayer", "Anna", "Bonn"},
};

// The process ID keeps test processes running side by side off each other's file. Within one
// process the name stays the same, so CloseTable followed by OpenTable comes back to the same
// file. GetTempPathA ends its result with a backslash, so the name is appended directly.
std::string tableFile() {
    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + "vntr_search_" + std::to_string(GetCurrentProcessId()) + ".dat";
}

class SearchWindowTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture of the suite is built, so the application is initialized
    // before a window is created.
    static void SetUpTestSuite() { winui::app().Initialize(); }

    // Cleans up before building as well as after, because a run that was aborted never reached the
    // destructor and may have left its key or file behind.
    SearchWindowTest() {
        raw::deleteTree(company);
        std::remove(tableFile().c_str());
        OpenTable();
        dataset::DataSet& data = ContactData->DataSet();
        for (const Contact& c : contacts) {
            data.Append();
            data.FieldByName("LastName").SetText(c.lastName);
            data.FieldByName("FirstName").SetText(c.firstName);
            data.FieldByName("City").SetText(c.city);
            data.Post();
        }
        // Appending leaves the cursor on the last row added. Tests count on starting at Johnson.
        data.First();
    }
    // The window goes while ContactData still points to a live table, and the file is removed
    // after the table that uses it is gone.
    ~SearchWindowTest() override {
        window.reset();
        CloseTable();
        std::remove(tableFile().c_str());
        raw::deleteTree(company);
    }

    // The main window owns the table in the program; here the test does.
    void OpenTable() {
        // The fixture owns the table and ContactData merely points to it. An open table must be
        // closed first: make_unique would build the new one on the same file before the assignment
        // destroys the old one.
        table = std::make_unique<TVNTRData>(tableFile());
        ContactData = table.get();
    }
    void CloseTable() {
        // The global is cleared before the object dies, so code that runs meanwhile finds null and
        // not a dangling pointer.
        ContactData = nullptr;
        table.reset();
    }
    // Opens the window the way the program does, after the table.
    Tfrm_search2& Open() {
        // The reference is good until the window is reset or opened again. To imitate a restart,
        // reset the window first; otherwise the new one is built while the old one still exists.
        window = std::make_unique<Tfrm_search2>();
        return *window;
    }
    // SendMessageA returns after the control has handled the message, so a test can check the
    // result on the next line. The point (5, 5) lies inside even the smallest button, and a
    // message sent to the handle also reaches a window that isn't shown.
    static void Click(winui::Control& button) {
        SendMessageA(button.Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
        SendMessageA(button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
    // A key as the message loop gets it: typed Alt+letter reaches the focused window as WM_SYSCHAR.
    static void Key(HWND target, UINT msg, WPARAM code) {
        // The 1 is the lParam, a repeat count of one; time and cursor position stay zero.
        MSG m{target, msg, code, 1, 0, {}};
        // Shortcuts and Tab are handled here, ahead of the target. A true result means the message
        // is used up and must not be dispatched as well.
        if (!winui::app().PreTranslate(m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    // Needs Open first, since it works on the fixture's window. It takes the same way as a user:
    // text into the box, then a click on the button.
    void Find(const std::string& text) {
        window->cmb_string.SetText(text);
        Click(window->sp_find);
    }
    // Walks the rows the data set currently exposes, so with a filter on the result holds the
    // matches in table order. With no match it is an empty list.
    static Strings VisibleLastNames() {
        dataset::DataSet& data = ContactData->DataSet();
        int field = data.FieldByName("LastName").Index();
        Strings names;
        for (int row = 0; row < data.RowCount(); ++row)
            names.push_back(data.RowText(row, field));
        return names;
    }
    static std::string Current() { return ContactData->DataSet().FieldByName("LastName").Text(); }
    // Reads the registry without the settings class, so an error shared by its reading and writing
    // can't hide. A missing count gives the marker "(no count)", which differs from an empty list;
    // a missing item gives an empty string.
    static Strings StoredStrings() {
        auto count = raw::get(key, "SearchString");
        if (!count)
            return {"(no count)"};
        // The count comes as raw bytes, so it is copied into a DWORD instead of being read through
        // a cast pointer.
        DWORD n = 0;
        std::memcpy(&n, count->data.data(), sizeof n);
        Strings items;
        for (DWORD i = 0; i < n; ++i) {
            auto item = raw::get(key, "SearchString" + std::to_string(i));
            items.push_back(item ? raw::utf8(item->data) : std::string());
        }
        return items;
    }

    // Members are destroyed in reverse order, so the seam, declared first, still exists while the
    // table and the window are taken down.
    winui::RecordingSeam seam;
    std::unique_ptr<TVNTRData> table;
    std::unique_ptr<Tfrm_search2> window;
};

TEST_F(SearchWindowTest, LayoutCaptionsHintsAndStartState) {
    Tfrm_search2& w = Open();
    EXPECT_EQ(w.Text(), "Searching...");
    EXPECT_EQ(w.Width(), 479);
    EXPECT_EQ(w.Height(), 185);
    EXPECT_FALSE(w.Visible());
    // The system's message font at its size, not a bitmap font of Western letters only.
    LOGFONTW font{};
    // Asks the system for the data behind the window's font handle, so the check covers the font
    // in use and not a setting.
    GetObjectW(w.FontHandle(), sizeof font, &font);
    const LOGFONTW system = winui::MessageFont();
    EXPECT_STREQ(font.lfFaceName, system.lfFaceName);
    EXPECT_EQ(font.lfHeight, system.lfHeight);
    RECT client = w.ClientRect();
    // The upper panel has a fixed height and the lower one takes the rest: it starts at 97 and is
    // as high as the client area less 97.
    EXPECT_EQ(w.upper.Height(), 97);
    EXPECT_EQ(w.upper.Width(), client.right);
    EXPECT_EQ(w.lower.Top(), 97);
    EXPECT_EQ(w.lower.Height(), client.bottom - 97);

    // Expected state of one control. A width or height of 0 means the size isn't checked, as for
    // Label1, whose size follows its text.
    struct Place {
        const char* name;
        winui::Control& control;
        winui::Control& panel;
        winui::Bounds bounds;
        std::string caption;
        std::string hint;
        bool hintShown;
        bool visible;
    } places[] = {
        {"sp_reset", w.sp_reset, w.upper, {8, 8, 41, 41}, "&Reset", "No search string anymore", true, true},
        {"sp_find",
         w.sp_find,
         w.upper,
         {56, 8, 41, 41},
         "&Find",
         "Apply the search string to the data",
         false,
         true},
        {"sp_deleteCriterai",
         w.sp_deleteCriterai,
         w.upper,
         {104, 8, 89, 41},
         "&Delete Criteria",
         "Delete the search string",
         true,
         true},
        {"chk_stay", w.chk_stay, w.upper, {376, 8, 89, 17}, "&Stay On Top", "", false, true},
        {"Label1", w.Label1, w.upper, {8, 72, 0, 0}, "Search s&tring:", "", false, true}, // sized to its text
        {"cmb_string", w.cmb_string, w.upper, {88, 64, 305, 21}, "", "", false, true},
        {"edt_find", w.edt_find, w.upper, {216, 32, 137, 21}, "LastName = 'J*'", "", false, false},
        {"sp_first", w.sp_first, w.upper, {392, 32, 41, 25}, "F&irst", "", false, false},
        {"sp_last", w.sp_last, w.upper, {408, 32, 41, 25}, "&Last", "", false, false},
        {"sp_prior", w.sp_prior, w.upper, {408, 40, 41, 25}, "&Prior", "", false, false},
        {"sp_next", w.sp_next, w.upper, {424, 32, 41, 25}, "&Next", "", false, false},
        {"rad_and", w.rad_and, w.lower, {8, 8, 72, 16}, "&AND", "", false, true},
        {"rad_OR", w.rad_OR, w.lower, {8, 24, 72, 16}, "&OR", "", false, true},
        {"cmb_field", w.cmb_field, w.lower, {80, 12, 129, 21}, "", "Choose a field", true, true},
        {"edt_field",
         w.edt_field,
         w.lower,
         {232, 12, 113, 21},
         "='' ",
         "* for automatic completion",
         true,
         true},
        {"Sp_add",
         w.Sp_add,
         w.lower,
         {360, 8, 73, 41},
         "Add_&Criteria",
         "Add a criteria to the search string",
         true,
         true},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.control.Parent(), &p.panel);
        EXPECT_EQ(p.control.Left(), p.bounds.left);
        EXPECT_EQ(p.control.Top(), p.bounds.top);
        if (p.bounds.width > 0) {
            EXPECT_EQ(p.control.Width(), p.bounds.width);
        }
        // A combo box's window also holds its dropped list.
        if (p.bounds.height > 0 && !dynamic_cast<winui::ComboBox*>(&p.control)) {
            EXPECT_EQ(p.control.Height(), p.bounds.height);
        }
        EXPECT_EQ(p.control.Text(), p.caption);
        EXPECT_EQ(p.control.Hint(), p.hint);
        EXPECT_EQ(p.control.ShowHint(), p.hintShown);
        // The style bit tells the control's own state. IsWindowVisible would say no for all of
        // them here, as the form itself is still hidden.
        EXPECT_EQ((GetWindowLongA(p.control.Handle(), GWL_STYLE) & WS_VISIBLE) != 0, p.visible);
    }
    EXPECT_TRUE(w.chk_stay.Checked());
    EXPECT_TRUE(w.StayOnTop());
    EXPECT_TRUE(w.rad_and.Checked());
    EXPECT_FALSE(w.rad_OR.Checked());
    // One entry per table field in table order, so the last of the 19 has index 18. An index of -1
    // means that nothing is chosen yet.
    EXPECT_EQ(w.cmb_field.Count(), 19);
    EXPECT_EQ(w.cmb_field.Item(0), "LastName");
    EXPECT_EQ(w.cmb_field.Item(18), "ExeName");
    EXPECT_EQ(w.cmb_field.ItemIndex(), -1);
}

// The expected list comes from a fresh settings object, so the test needn't repeat the example
// texts. Opening the window must read the settings without saving them.
TEST_F(SearchWindowTest, FirstStartShowsTheTwoExamplesAndAnEmptySearchString) {
    Tfrm_search2& w = Open();
    EXPECT_EQ(w.cmb_string.Items(), TVantoroDirOption().SearchStrings);
    EXPECT_EQ(w.cmb_string.Count(), 2);
    EXPECT_EQ(w.cmb_string.Text(), "");
    EXPECT_FALSE(raw::keyExists(company));
}

// A new string goes in front of the older ones: with two examples present the list becomes the new
// string, example 0, example 1, and the registry gets the same order. The cursor ends on the first
// match.
TEST_F(SearchWindowTest, FindFiltersAndPutsANewStringFirstInHistoryAndRegistry) {
    Tfrm_search2& w = Open();
    const Strings examples = w.cmb_string.Items();
    Find("City='Lyon'");
    EXPECT_EQ(VisibleLastNames(), (Strings{"Johnson", "Martin"}));
    EXPECT_EQ(Current(), "Johnson");
    Strings expected{"City='Lyon'", examples[0], examples[1]};
    EXPECT_EQ(w.cmb_string.Items(), expected);
    EXPECT_EQ(StoredStrings(), expected);
    EXPECT_EQ(w.cmb_string.Text(), "City='Lyon'");
    EXPECT_TRUE(seam.Log().empty());
}

// An empty filter is switched on like any other and lets all four rows pass. It joins the two
// examples as a third entry; the second Find meets it there and adds nothing.
TEST_F(SearchWindowTest, FindWithAnEmptyStringShowsEverythingAndRemembersTheEmptyStringOnce) {
    Tfrm_search2& w = Open();
    Find("");
    EXPECT_TRUE(ContactData->DataSet().Filtered());
    EXPECT_EQ(VisibleLastNames().size(), 4u);
    EXPECT_EQ(w.cmb_string.Item(0), "");
    EXPECT_EQ(StoredStrings().size(), 3u);
    Find("");
    EXPECT_EQ(w.cmb_string.Count(), 3);
}

// The registry holds the history as real UTF-16, so another program (regedit) reads it, and the next start
// shows it as typed.
TEST_F(SearchWindowTest, AStringWithANameInAnyScriptIsKeptAcrossARestart) {
    // A fifth contact beside the fixture's four, so that the filter has exactly one row to find.
    dataset::DataSet& data = ContactData->DataSet();
    data.Append();
    data.FieldByName("LastName").SetText("山田");
    data.FieldByName("City").SetText("Łódź");
    data.Post();
    Open();
    const std::string typed = "LastName='山田' AND City='Łódź'";
    Find(typed);
    EXPECT_EQ(VisibleLastNames(), (Strings{"山田"}));
    EXPECT_EQ(raw::get(key, "SearchString0"), raw::text(typed));
    // The old window must be gone before the next one opens. The new window can know the string
    // only from the registry: two examples and the typed one make three.
    window.reset();
    Tfrm_search2& again = Open();
    ASSERT_EQ(again.cmb_string.Count(), 3);
    EXPECT_EQ(again.cmb_string.Item(0), typed);
    EXPECT_TRUE(seam.Log().empty());
}

// Two comparisons with different rules meet here. The history ignores case, so City='LYON' counts
// as the stored City='Lyon' and the list stays at three with its old spelling. The filter respects
// case and gets the text as typed, so it finds no row.
TEST_F(SearchWindowTest, AStringDifferingOnlyInCaseFiltersAsTypedAndLeavesTheHistory) {
    // Letters outside ASCII too: the comparison follows the user's locale.
    raw::set(key, "SearchString", REG_DWORD, raw::dword(3));
    raw::set(key, "SearchString0", REG_SZ, raw::utf16("City='Lyon'"));
    raw::set(key, "SearchString1", REG_SZ, raw::utf16("City='år'"));
    raw::set(key, "SearchString2", REG_SZ, raw::utf16("City='Θεσσαλονίκη'"));
    Tfrm_search2& w = Open();
    for (const char* typed : {"City='LYON'", "City='ÅR'", "City='ΘΕΣΣΑΛΟΝΊΚΗ'"}) {
        Find(typed);
        EXPECT_EQ(ContactData->DataSet().Filter(), typed);
        EXPECT_TRUE(ContactData->DataSet().Filtered());
        EXPECT_TRUE(VisibleLastNames().empty()) << typed; // the filter itself heeds case
        EXPECT_EQ(w.cmb_string.Count(), 3) << typed;
    }
    EXPECT_TRUE(seam.Log().empty());
    EXPECT_EQ(StoredStrings(), (Strings{"City='Lyon'", "City='år'", "City='Θεσσαλονίκη'"}));
}

// Finding nothing is a valid result and not an error, so the string is remembered like one that
// matches.
TEST_F(SearchWindowTest, AStringMatchingNothingEmptiesTheGridWithoutAMessageAndJoinsTheHistory) {
    Tfrm_search2& w = Open();
    Find("City='Paris'");
    EXPECT_TRUE(VisibleLastNames().empty());
    EXPECT_TRUE(seam.Log().empty());
    EXPECT_EQ(w.cmb_string.Item(0), "City='Paris'");
    EXPECT_EQ(StoredStrings().front(), "City='Paris'");
}

// A string the data set can't accept stays in the box for correction, but is neither remembered
// nor saved.
TEST_F(SearchWindowTest, ARejectedStringIsReportedAndTouchesNeitherHistoryNorRegistry) {
    std::string reason;
    try {
        // A second table on the same path supplies the exact error text, so the test doesn't
        // depend on its wording and the fixture's own data set keeps its state.
        TVNTRData other(tableFile());
        other.DataSet().SetFilter("Town = 'Lyon'");
    } catch (const std::exception& error) {
        reason = error.what();
    }
    // With an empty reason the expected message would shrink to its fixed beginning and prove
    // little.
    ASSERT_FALSE(reason.empty());

    Tfrm_search2& w = Open();
    const Strings before = w.cmb_string.Items();
    Find("Town = 'Lyon'");
    EXPECT_EQ(seam.Log(), Strings{"Message: Error in search parameter. " + reason});
    EXPECT_EQ(w.cmb_string.Items(), before);
    EXPECT_EQ(w.cmb_string.Text(), "Town = 'Lyon'");
    EXPECT_FALSE(raw::keyExists(company));
}

// Index 2 is the third entry. Once it is gone, the fourth moves up to SearchString2 and the count
// drops to 3. The former SearchString3 stays behind unread, because reading stops at the count.
TEST_F(SearchWindowTest, DeletingThePickedThirdEntryKeepsTheOthersInOrder) {
    raw::set(key, "SearchString", REG_DWORD, raw::dword(4));
    const Strings stored{"City='Lyon'", "City='Bonn'", "City='Leeds'", "LastName='J*'"};
    for (int i = 0; i < 4; ++i)
        raw::set(key, "SearchString" + std::to_string(i), REG_SZ, raw::utf16(stored[i]));
    Tfrm_search2& w = Open();
    w.cmb_string.SetItemIndex(2);
    ASSERT_EQ(w.cmb_string.Text(), "City='Leeds'");
    Click(w.sp_deleteCriterai);
    const Strings rest{"City='Lyon'", "City='Bonn'", "LastName='J*'"};
    EXPECT_EQ(w.cmb_string.Items(), rest);
    EXPECT_EQ(w.cmb_string.Text(), "");
    EXPECT_EQ(StoredStrings(), rest);
    EXPECT_EQ(raw::get(key, "SearchString3"), raw::text("LastName='J*'")); // beyond the count, left
}

TEST_F(SearchWindowTest, DeleteWithAnUnknownTextOnlyEmptiesItAndWithAnEmptyTextDoesNothing) {
    Tfrm_search2& w = Open();
    // Puts an empty entry into the history on purpose: deleting with an empty text must not remove
    // it, although it would match.
    Find("");
    ASSERT_EQ(w.cmb_string.Count(), 3);
    // Find has just saved, so the tree is cleared again. Were either delete to save, the key would
    // be back at the end.
    raw::deleteTree(company);
    for (const char* text : {"City='Nowhere'", ""}) {
        w.cmb_string.SetText(text);
        Click(w.sp_deleteCriterai);
        EXPECT_EQ(w.cmb_string.Text(), "");
        EXPECT_EQ(w.cmb_string.Count(), 3) << text;
    }
    EXPECT_FALSE(raw::keyExists(company));
}

// The upper-case text still finds its entry, so the second example goes and the first remains, in
// the box and in the registry.
TEST_F(SearchWindowTest, DeleteIgnoresLetterCase) {
    Tfrm_search2& w = Open();
    const Strings examples = w.cmb_string.Items();
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    std::string upper = examples[1];
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    w.cmb_string.SetText(upper);
    Click(w.sp_deleteCriterai);
    EXPECT_EQ(w.cmb_string.Items(), Strings{examples[0]});
    EXPECT_EQ(StoredStrings(), Strings{examples[0]});
}

// Reset switches filtering off but keeps the filter text in the data set and in the box, so a
// single click on Find brings the same rows back. The repeated string is no new entry: two
// examples and one string remain three.
TEST_F(SearchWindowTest, ResetShowsEverythingAndFindFiltersAgain) {
    Tfrm_search2& w = Open();
    Find("City='Lyon'");
    Click(w.sp_reset);
    EXPECT_FALSE(ContactData->DataSet().Filtered());
    EXPECT_EQ(VisibleLastNames().size(), 4u);
    EXPECT_EQ(ContactData->DataSet().Filter(), "City='Lyon'");
    EXPECT_EQ(w.cmb_string.Text(), "City='Lyon'");
    Click(w.sp_find);
    EXPECT_EQ(VisibleLastNames(), (Strings{"Johnson", "Martin"}));
    EXPECT_EQ(w.cmb_string.Count(), 3);
}

TEST_F(SearchWindowTest, AddCriteriaBuildsTheSearchStringThatFindThenApplies) {
    Tfrm_search2& w = Open();
    // Without a field there is nothing to add, so even the preset text of edt_find stays.
    Click(w.Sp_add); // no field chosen
    EXPECT_EQ(w.cmb_string.Text(), "");
    EXPECT_EQ(w.edt_find.Text(), "LastName = 'J*'");

    Click(w.rad_OR);
    ASSERT_TRUE(w.rad_OR.Checked());
    // The first criterion starts an empty string and gets no joining word; the second is joined by
    // the chosen one. City and Zip with the preset ='' thus give City='' OR Zip=''. The blank at
    // the end of the preset doesn't appear in the result.
    w.cmb_field.SetItemIndex(w.cmb_field.IndexOf("City"));
    Click(w.Sp_add);
    w.cmb_field.SetItemIndex(w.cmb_field.IndexOf("Zip"));
    Click(w.Sp_add);
    EXPECT_EQ(w.cmb_string.Text(), "City='' OR Zip=''");
    EXPECT_EQ(w.edt_find.Text(), w.cmb_string.Text());
    // Building a string isn't searching: the history still holds just the two examples.
    EXPECT_EQ(w.cmb_string.Count(), 2);

    // Adding also extends a text typed by hand. Of the two Lyon contacts, Kate Johnson and Jean
    // Martin, only Jean starts with J, so Martin alone is left.
    w.cmb_string.SetText("City='Lyon'");
    Click(w.rad_and);
    w.cmb_field.SetItemIndex(w.cmb_field.IndexOf("FirstName"));
    w.edt_field.SetText("='J*'");
    Click(w.Sp_add);
    EXPECT_EQ(w.cmb_string.Text(), "City='Lyon' AND FirstName='J*'");
    Click(w.sp_find);
    EXPECT_TRUE(seam.Log().empty());
    EXPECT_EQ(VisibleLastNames(), Strings{"Martin"});
}

// The hidden buttons move among the matches even when filtering is off. From Johnson, Next must
// reach Martin and skip Jones, and Last must stop at Martin although Mayer is the table's last
// row. First answers to the letter i, since f belongs to Find.
TEST_F(SearchWindowTest, AltLettersReachTheHiddenNavigationButtonsAlsoWithFilteringOff) {
    Tfrm_search2& w = Open();
    w.Show();
    Find("City='Lyon'");
    Click(w.sp_reset);
    ContactData->DataSet().First();
    ASSERT_EQ(Current(), "Johnson");
    HWND focus = w.cmb_string.Handle();
    Key(focus, WM_SYSCHAR, 'n');
    EXPECT_EQ(Current(), "Martin");
    Key(focus, WM_SYSCHAR, 'p');
    EXPECT_EQ(Current(), "Johnson");
    Key(focus, WM_SYSCHAR, 'l');
    EXPECT_EQ(Current(), "Martin");
    Key(focus, WM_SYSCHAR, 'i');
    EXPECT_EQ(Current(), "Johnson");
    EXPECT_FALSE(ContactData->DataSet().Filtered());
    // Alt+F is Find's: it filters and goes to the first match.
    ContactData->DataSet().Last();
    // The unfiltered Last has just moved to Mayer, so ending on Johnson shows that Find itself
    // moved the cursor.
    Key(focus, WM_SYSCHAR, 'f');
    EXPECT_TRUE(ContactData->DataSet().Filtered());
    EXPECT_EQ(Current(), "Johnson");
}

// Stands for an editor of the main window holding a text its field refuses.
struct RefusingEditor : dataset::DataSetObserver {
    // The field throws on a text that is no date. The test calls this directly once to learn the
    // message, then lets the data set call it.
    void UpdateRecord() override { ContactData->DataSet().FieldByName("MeetingDate").SetText("no date"); }
};

TEST_F(SearchWindowTest, AnErrorOfAnAltLetterActionIsShownAndTheWindowGoesOn) {
    Tfrm_search2& w = Open();
    dataset::DataSet& data = ContactData->DataSet();
    RefusingEditor editor;
    data.AddObserver(editor);
    // In Edit state, leaving the record first asks the observers to write their texts, and that is
    // where the error arises. The move is then given up and the data set stays in Edit.
    data.Edit();
    std::string refusal;
    try {
        editor.UpdateRecord();
    } catch (const std::exception& error) {
        refusal = error.what();
    }
    ASSERT_FALSE(refusal.empty());
    Key(w.cmb_string.Handle(), WM_SYSCHAR, 'n');
    EXPECT_EQ(seam.Log(), Strings{"Message: " + refusal});
    EXPECT_EQ(data.State(), dataset::DataSetState::Edit);
    // The editor is a local object, so it is taken off the data set before it goes out of scope,
    // and Cancel runs without it.
    data.RemoveObserver(editor);
    data.Cancel();
}

// Typed keys, as the user presses them in the shown window.
TEST_F(SearchWindowTest, EnterFindsEscapeHidesAndTheArrowsMoveTheAndOrChoice) {
    Tfrm_search2& w = Open();
    w.Show();
    // Typed keys go to the foreground window, not to a handle of the test's choice, so the window
    // must be in front and the right control focused.
    SetForegroundWindow(w.Handle());
    w.cmb_string.SetFocus();
    w.cmb_string.SetText("City='Lyon'");
    user::Keys({VK_RETURN});
    EXPECT_TRUE(ContactData->DataSet().Filtered());
    EXPECT_EQ(VisibleLastNames(), (Strings{"Johnson", "Martin"}));
    EXPECT_EQ(w.cmb_string.Item(0), "City='Lyon'");

    // The arrows go round the AND/OR group, choosing as they go.
    w.rad_and.SetFocus();
    // With two buttons a step past the end comes back to the other one: Down from OR gives AND,
    // and Up from AND gives OR. Right works like Down.
    const std::pair<WORD, winui::RadioButton*> steps[] = {
        {VK_DOWN, &w.rad_OR}, {VK_DOWN, &w.rad_and}, {VK_UP, &w.rad_OR}, {VK_RIGHT, &w.rad_and}};
    for (const auto& [arrow, chosen] : steps) {
        user::Keys({arrow});
        winui::RadioButton* other = chosen == &w.rad_OR ? &w.rad_and : &w.rad_OR;
        EXPECT_TRUE(chosen->Checked() && chosen->Focused() && !other->Checked()) << chosen->Text();
    }

    user::Keys({VK_ESCAPE});
    EXPECT_FALSE(w.Visible());
    EXPECT_TRUE(seam.Log().empty());
}

// A table that could not be opened at start leaves the field list empty until one opens.
TEST_F(SearchWindowTest, TheFieldListFillsOnceATableIsOpen) {
    // The window must cope with a null ContactData when it is built. The list then fills once the
    // window is shown and activated with a table open.
    CloseTable();
    Tfrm_search2& w = Open();
    EXPECT_EQ(w.cmb_field.Count(), 0);
    OpenTable();
    w.Show();
    SetForegroundWindow(w.Handle());
    user::Settle();
    EXPECT_EQ(w.cmb_field.Count(), 19);
    EXPECT_EQ(w.cmb_field.Item(0), "LastName");
    // Showing the window again must not append the fields a second time, which would make 38.
    w.Hide();
    SetForegroundWindow(w.Handle());
    w.Show();
    user::Settle();
    EXPECT_EQ(w.cmb_field.Count(), 19);
}

TEST_F(SearchWindowTest, StayOnTopKeepsTheWindowAboveOrdinaryWindowsUntilCleared) {
    Tfrm_search2& w = Open();
    w.Show();
    winui::Form other({.caption = "Other", .bounds = {0, 0, 300, 200}});
    other.Show();
    // Walks down the stacking order from a; true if b turns up below it. The second return covers
    // b lying above a.
    auto above = [&](HWND a, HWND b) {
        for (HWND h = GetWindow(a, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT))
            if (h == b)
                return true;
        return false;
    };
    // HWND_TOP lifts a window to the top of its own group only, so an ordinary window stays below
    // a topmost one. The two flags make the zero position and size count for nothing.
    SetWindowPos(other.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(above(w.Handle(), other.Handle()));

    SendMessageA(w.chk_stay.Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(w.chk_stay.Checked());
    EXPECT_FALSE(w.StayOnTop());
    SetWindowPos(other.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(above(other.Handle(), w.Handle()));

    SendMessageA(w.chk_stay.Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(w.StayOnTop());
    // No call raises the window here; becoming topmost again is enough to put it above the other.
    EXPECT_TRUE(above(w.Handle(), other.Handle()));
}

TEST_F(SearchWindowTest, AReloadWhileFilteredGivesAnUnfilteredTableThatFindFiltersAgain) {
    Tfrm_search2& w = Open();
    // Writes the four contacts to the file, since the table opened below has nothing else to load
    // them from.
    ContactData->Save();
    Find("City='Lyon'");
    ASSERT_EQ(VisibleLastNames().size(), 2u);
    // The window stays open while its table is replaced, so its buttons must look up ContactData
    // afresh instead of keeping the old data set. The filter isn't part of the file, and the text
    // in the box survives to be applied again.
    CloseTable();
    OpenTable();
    EXPECT_FALSE(ContactData->DataSet().Filtered());
    EXPECT_EQ(VisibleLastNames().size(), 4u);
    Click(w.sp_find);
    EXPECT_EQ(VisibleLastNames(), (Strings{"Johnson", "Martin"}));
    Key(w.cmb_string.Handle(), WM_SYSCHAR, 'n');
    EXPECT_EQ(Current(), "Martin");
}

// With ContactData null each action returns quietly, and Find doesn't remember the string either:
// the history still has its two examples.
TEST_F(SearchWindowTest, WithoutATableTheButtonsDoNothing) {
    CloseTable();
    Tfrm_search2& w = Open();
    EXPECT_EQ(w.cmb_field.Count(), 0);
    Find("City='Lyon'");
    Click(w.sp_reset);
    Key(w.cmb_string.Handle(), WM_SYSCHAR, 'n');
    EXPECT_TRUE(seam.Log().empty());
    EXPECT_EQ(w.cmb_string.Count(), 2);
}

// Close hides the window without destroying it, so the handle stays valid and texts, choices and
// the cleared stay-on-top state are there on the next Show.
TEST_F(SearchWindowTest, ClosingHidesAndKeepsTheState) {
    Tfrm_search2& w = Open();
    w.Show();
    w.cmb_string.SetText("City='Bonn'");
    Click(w.rad_OR);
    w.cmb_field.SetItemIndex(w.cmb_field.IndexOf("Zip"));
    Click(w.Sp_add);
    SendMessageA(w.chk_stay.Handle(), BM_CLICK, 0, 0);
    w.Close();
    EXPECT_FALSE(w.Visible());
    ASSERT_NE(w.Handle(), nullptr);
    w.Show();
    EXPECT_EQ(w.cmb_string.Text(), "City='Bonn' OR Zip=''");
    EXPECT_EQ(w.edt_find.Text(), "City='Bonn' OR Zip=''");
    EXPECT_TRUE(w.rad_OR.Checked());
    EXPECT_FALSE(w.chk_stay.Checked());
    EXPECT_FALSE(w.StayOnTop());
}

// Shown, the window has the keyboard in its search string; Tab goes through it in screen order, buttons and all.
TEST_F(SearchWindowTest, TabMovesInScreenOrderFromTheSearchString) {
    Tfrm_search2& w = Open();
    w.Show();
    SetForegroundWindow(w.Handle());
    // A combo box's focus lies in its edit, a child of the box.
    auto focused = [] {
        HWND h = GetFocus();
        HWND parent = GetParent(h);
        char name[32] = "";
        GetClassNameA(parent, name, sizeof name);
        // The class name is compared without regard to case. If the parent is no combo box, the
        // focused window itself is the answer.
        return lstrcmpiA(name, "ComboBox") == 0 ? parent : h;
    };
    ASSERT_EQ(focused(), w.cmb_string.Handle());
    // The walk goes on into the lower panel, then starts over at the top with sp_reset and ends
    // where it began. rad_OR is absent because the pair is a single stop, at whichever button is
    // checked; the last lines check that with OR chosen.
    for (winui::Control* next : std::initializer_list<winui::Control*>{
             &w.rad_and, &w.cmb_field, &w.edt_field, &w.Sp_add, &w.sp_reset, &w.sp_find, &w.sp_deleteCriterai,
             &w.chk_stay, &w.cmb_string}) {
        Key(GetFocus(), WM_KEYDOWN, VK_TAB);
        EXPECT_EQ(focused(), next->Handle());
    }
    Click(w.rad_OR);
    w.cmb_string.SetFocus();
    Key(GetFocus(), WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(focused(), w.rad_OR.Handle());
}

} // namespace
