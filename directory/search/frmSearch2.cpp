/*
 * Drives a search form that turns a text into the filter of the open contact table. The text comes
 * from typing, from a remembered entry or from criteria joined in the lower panel, and reaches the
 * dataset through Find or Enter. A text the dataset accepts enters the history, which is copied
 * into DirOptions and saved at once. Handlers that use the dataset fetch it through table() and do
 * nothing when there is none. The constructor ends with FormCreate, which creates the settings
 * that the history handlers rely on.
 */
#include "directory/search/frmSearch2.h"
#include "directory/search/SearchGlyphs.h"
#include "directory/store/VNTRData.h"
#include "winui/Application.h"
#include "winui/BackgroundWork.h"
#include "winui/Seam.h"

// Empty until FormCreate fills it; saveHistory relies on that having happened.
std::unique_ptr<TVantoroDirOption> DirOptions;

namespace {

// Null while no table is open, so callers test the pointer first; they use it within one handler
// and do not keep it.
dataset::DataSet* table() {
    return ContactData ? &ContactData->DataSet() : nullptr;
}

// For "AB  " the last other character is at 1, so the text is cut from 2. An empty text or one of
// blanks alone finds none: npos + 1 wraps to 0 and the whole text goes. Tabs are not removed.
std::string withoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

// Members are built in the order the class declares them, so the two panels must stay declared
// before the controls that take them as parent.
Tfrm_search2::Tfrm_search2()
    : winui::Form({.caption = "Searching...", .bounds = {0, 0, 479, 185}, .minClientSize = {471, 154}}),
      upper(*this, {.bounds = {0, 0, 479, 97}, .align = winui::Align::Top}),
      lower(*this, {.align = winui::Align::Client}), sp_reset(upper, {.bounds = {8, 8, 41, 41},
                                                                      .caption = "&Reset",
                                                                      .onClick = [this] { sp_resetClick(); },
                                                                      .hint = "No search string anymore"}),
      sp_find(upper, {.bounds = {56, 8, 41, 41},
                      .caption = "&Find",
                      .onClick = [this] { sp_findClick(); },
                      .hint = "Apply the search string to the data",
                      .showHint = false}),
      sp_deleteCriterai(upper, {.bounds = {104, 8, 89, 41},
                                .caption = "&Delete Criteria",
                                .onClick = [this] { sp_deleteCriteraiClick(); },
                                .hint = "Delete the search string"}),
      chk_stay(upper, {.bounds = {376, 8, 89, 17},
                       .caption = "&Stay On Top",
                       .checked = true,
                       .onClick = [this] { chk_stayClick(); }}),
      Label1(upper, {.bounds = {8, 72, 0, 0}, .caption = "Search s&tring:"}),
      cmb_string(upper, {.bounds = {88, 64, 305, 21}}),
      edt_find(upper, {.bounds = {216, 32, 137, 21}, .text = "LastName = 'J*'", .visible = false}),
      sp_first(upper, {.bounds = {392, 32, 41, 25},
                       .caption = "F&irst",
                       .onClick = [this] { sp_firstClick(); },
                       .visible = false}),
      sp_last(upper, {.bounds = {408, 32, 41, 25},
                      .caption = "&Last",
                      .onClick = [this] { sp_lastClick(); },
                      .visible = false}),
      sp_prior(upper, {.bounds = {408, 40, 41, 25},
                       .caption = "&Prior",
                       .onClick = [this] { sp_priorClick(); },
                       .visible = false}),
      sp_next(upper, {.bounds = {424, 32, 41, 25},
                      .caption = "&Next",
                      .onClick = [this] { sp_nextClick(); },
                      .visible = false}),
      rad_and(lower, {.bounds = {8, 8, 72, 16},
                      .caption = "&AND",
                      .checked = true,
                      .onClick = [this] { keepChoiceOneTabStop(); }}),
      rad_OR(lower,
             {.bounds = {8, 24, 72, 16}, .caption = "&OR", .onClick = [this] { keepChoiceOneTabStop(); }}),
      edt_field(lower, {.bounds = {232, 12, 113, 21}, .hint = "* for automatic completion"}),
      cmb_field(
          lower,
          {.bounds = {80, 12, 129, 21}, .style = winui::ComboStyle::DropDownList, .hint = "Choose a field"}),
      Sp_add(lower, {.bounds = {360, 8, 73, 41},
                     .caption = "Add_&Criteria",
                     .onClick = [this] { Sp_addClick(); },
                     .hint = "Add a criteria to the search string"}) {
    // The button gets a function of the dpi rather than a finished bitmap, so the picture can be
    // made for the resolution in use. The 2 matches the two images, normal and disabled, in each
    // bitmap.
    sp_reset.SetGlyph([](int dpi) { return MakeSearchGlyph(SearchGlyph::Reset, dpi); }, 2);
    sp_find.SetGlyph([](int dpi) { return MakeSearchGlyph(SearchGlyph::Find, dpi); }, 2);
    sp_deleteCriterai.SetGlyph([](int dpi) { return MakeSearchGlyph(SearchGlyph::DeleteCriteria, dpi); }, 2);
    Sp_add.SetGlyph([](int dpi) { return MakeSearchGlyph(SearchGlyph::AddCriteria, dpi); }, 2);
    // No click has happened yet, so the tab stops are set once here from the initial choice, AND.
    keepChoiceOneTabStop();
    // Tab goes as the eye reads the lower row: the field, then its value.
    SetWindowPos(cmb_field.Handle(), rad_OR.Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Shown, the window is for typing a search string.
    OnShow = [this] { cmb_string.SetFocus(); };
    // Enter applies the search string, as Find does; Escape puts the window away.
    OnEnterKey = [this] { sp_findClick(); };
    OnEscapeKey = [this] { Close(); };
    // Runs at each activation but fills only an empty list, so a field the user has chosen stays
    // chosen.
    OnActivate = [this] { fillFieldList(); };
    FormCreate();
}

void Tfrm_search2::FormCreate() {
    // The comparison sign is part of this text, because Sp_addClick puts it straight behind the
    // field name: LastName and ='Ma*' give LastName='Ma*'.
    edt_field.SetText("='' ");
    cmb_field.Clear();
    fillFieldList();
    chk_stay.SetChecked(true);
    // Called directly, so that the window takes the state of the box without depending on a click
    // event from the line above.
    chk_stayClick();
    DirOptions = std::make_unique<TVantoroDirOption>();
    cmb_string.Clear();
    for (const std::string& text : DirOptions->SearchStrings)
        cmb_string.AddItem(text);
    // The list offers the remembered strings, but none of them is taken as the current text.
    cmb_string.SetText("");
}

// The filter text is set before filtering is switched on. An exception from the dataset skips the
// history step, so a text it refuses is reported and not remembered.
void Tfrm_search2::sp_findClick() {
    dataset::DataSet* data = table();
    if (!data || winui::RefusedWhileBusy(Handle()))
        return;
    std::string text = cmb_string.Text();
    try {
        data->SetFilter(text);
        data->SetFiltered(true);
        data->FindFirst();
        // The comparison ignores case, so lastname='j*' adds no second entry beside LastName='J*',
        // and a known text keeps its place. A new one goes in at index 0, which keeps the newest
        // first.
        if (cmb_string.IndexOfIgnoringCase(text) < 0) {
            cmb_string.InsertItem(0, text);
            saveHistory();
        }
    } catch (const std::exception& error) {
        winui::seam().ShowMessage(Handle(), "Error in search parameter. " + std::string(error.what()),
                                  winui::app().Title());
    }
}

// Switches filtering off and leaves the text in the box, so Find can apply it again.
void Tfrm_search2::sp_resetClick() {
    if (dataset::DataSet* data = table(); data && !winui::RefusedWhileBusy(Handle()))
        data->SetFiltered(false);
}

// Needs no table and leaves a running filter alone. A text that is not in the history is only
// cleared from the box.
void Tfrm_search2::sp_deleteCriteraiClick() {
    std::string text = cmb_string.Text();
    if (text.empty())
        return;
    if (int index = cmb_string.IndexOfIgnoringCase(text); index >= 0) {
        cmb_string.DeleteItem(index);
        saveHistory();
    }
    cmb_string.SetText("");
}

// The criterion joins the search string the user sees, so Find applies what was built. The value
// editor's text starts with a blank at its end, for the user's typing; the joined string keeps none.
void Tfrm_search2::Sp_addClick() {
    int field = cmb_field.ItemIndex();
    // The index is negative while no field is chosen, as when the list is still empty; the search
    // string then stays as it is.
    if (field < 0)
        return;
    std::string criteria = withoutTrailingBlanks(cmb_string.Text());
    // Only an earlier criterion needs a joining word: LastName='Ma*' with AND, City and ='Lyon'
    // gives LastName='Ma*' AND City='Lyon'. No brackets are added, so how mixed ANDs and ORs group
    // is left to the filter.
    if (!criteria.empty())
        criteria += rad_and.Checked() ? " AND " : " OR ";
    criteria += cmb_field.Item(field) + withoutTrailingBlanks(edt_field.Text());
    // The hidden editor only gets a copy; Find reads the combo box.
    edt_find.SetText(criteria);
    cmb_string.SetText(criteria);
}

void Tfrm_search2::chk_stayClick() {
    SetStayOnTop(chk_stay.Checked());
}

// This and the next three handlers work with the filter last set on the dataset; a text typed
// since then has no effect on them.
void Tfrm_search2::sp_firstClick() {
    if (dataset::DataSet* data = table())
        data->FindFirst();
}

void Tfrm_search2::sp_lastClick() {
    if (dataset::DataSet* data = table())
        data->FindLast();
}

void Tfrm_search2::sp_nextClick() {
    if (dataset::DataSet* data = table())
        data->FindNext();
}

void Tfrm_search2::sp_priorClick() {
    if (dataset::DataSet* data = table())
        data->FindPrior();
}

void Tfrm_search2::fillFieldList() {
    if (cmb_field.Count() > 0 || !ContactData)
        return;
    for (const std::string& name : ContactData->FieldNames())
        cmb_field.AddItem(name);
}

// The combo box holds the master copy of the history. Save writes all the settings, DataFile
// included, not just the strings.
void Tfrm_search2::saveHistory() {
    DirOptions->SearchStrings = cmb_string.Items();
    DirOptions->Save();
}

// Both buttons are updated on each call, because one choice changes the two together. The other
// style bits pass through unchanged.
void Tfrm_search2::keepChoiceOneTabStop() {
    for (winui::RadioButton* radio : {&rad_and, &rad_OR}) {
        LONG_PTR style = GetWindowLongPtrA(radio->Handle(), GWL_STYLE);
        style = radio->Checked() ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP);
        SetWindowLongPtrA(radio->Handle(), GWL_STYLE, style);
    }
}
