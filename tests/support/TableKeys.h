#pragma once
#include "directory/search/frmSearch2.h"
#include "directory/shell/FRm_test.h"
#include "tests/support/UserInput.h"

// What a user tries while a sync, an import or an export runs, with real keys: Save (Ctrl+S) in the main
// window, then a search (a search string, Enter) and Reload (Ctrl+R) in the search window.
inline void PressTableKeys(TForm1& main, Tfrm_search2& search) {
    SetForegroundWindow(main.Handle());
    main.DBGrid1.SetFocus();
    user::Keys({VK_CONTROL, 'S'});
    main.Search1Click();
    SetForegroundWindow(search.Handle());
    search.cmb_string.SetText("LastName = 'L*'");
    search.cmb_string.SetFocus();
    user::Keys({VK_RETURN});
    user::Keys({VK_CONTROL, 'R'});
}
