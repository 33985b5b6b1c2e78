#pragma once
#include "directory/search/HistoryComboBox.h"
#include "directory/settings/VantoroDirOption.h"
#include "winui/Edit.h"
#include "winui/Form.h"
#include "winui/Label.h"
#include "winui/Panel.h"
#include "winui/SpeedButton.h"
#include "winui/Toggle.h"
#include <memory>

// The settings, created by the search window and kept to the end of the program.
extern std::unique_ptr<TVantoroDirOption> DirOptions;

// The search window: filters the dataset of the main window's ContactData with a search string typed or
// picked from the remembered ones, and builds criteria into the search string. Modeless; closing only
// hides it. It looks ContactData up at every action, so a reload never leaves it with an old table.
class Tfrm_search2 : public winui::Form {
public:
    // Made after the main window, which opens ContactData for the field list; reads the settings.
    Tfrm_search2();

    void FormCreate();
    void sp_findClick();
    void sp_resetClick();
    void sp_deleteCriteraiClick();
    void Sp_addClick();
    void chk_stayClick();
    void sp_firstClick();
    void sp_lastClick();
    void sp_nextClick();
    void sp_priorClick();

    winui::Panel upper;
    winui::Panel lower;
    winui::SpeedButton sp_reset;
    winui::SpeedButton sp_find;
    winui::SpeedButton sp_deleteCriterai;
    winui::CheckBox chk_stay;
    winui::Label Label1;
    HistoryComboBox cmb_string;
    winui::Edit edt_find;
    winui::SpeedButton sp_first;
    winui::SpeedButton sp_last;
    winui::SpeedButton sp_prior;
    winui::SpeedButton sp_next;
    winui::RadioButton rad_and;
    winui::RadioButton rad_OR;
    winui::Edit edt_field;
    winui::ComboBox cmb_field;
    winui::SpeedButton Sp_add;

private:
    // Replaces the settings' strings with the history and writes them.
    void saveHistory();
    // The table's field names, once a table is open: at creation, or when the window is next used
    // after a table could not be opened at start.
    void fillFieldList();
    // Only the chosen radio button is a tab stop, so Tab passes the AND/OR choice as one control.
    void keepChoiceOneTabStop();
};
