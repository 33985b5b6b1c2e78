#include "directory/shell/FRm_test.h"
#include "directory/shell/FrmAbout.h"
#include "directory/shell/ImportRequest.h"
#include "winui/Application.h"
#include "directory/search/frmSearch2.h"
#include <windows.h>

// The main window first (it opens the table the search window reads), then the hidden windows;
// the program runs until the main window closes. A start with a file to import goes to the directory
// that runs already, when one does.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        const std::optional<std::string> toImport = ImportRequestOf(GetCommandLineW());
        if (toImport && HandImportToRunningDirectory(*toImport))
            return 0;
        winui::app().Initialize();
        TForm1 form1;
        Tfrm_search2 search;
        form1.SetSearchWindow(&search);
        Tfrm_about about;
        form1.SetAboutWindow(&about);
        if (toImport)
            form1.QueueImport(*toImport);
        winui::app().Run(form1);
    } catch (...) {
        winui::app().ShowException();
        return 1;
    }
    return 0;
}
