#include "directory/shell/FRm_test.h"
#include "platform/WholeFile.h"
#include "winui/Application.h"
#include "winui/Seam.h"

using namespace winui;

std::string TForm1::HelpPath() {
    return app().ExeFolder() + "VantoroDirectory.hlp";
}

std::string TForm1::GuidePath() {
    return app().ExeFolder() + "VantoroDirectory.html";
}

// Windows no longer ships a viewer for the help file's format, and no help file ships with the
// program: one installed beside it is still shown; otherwise the user guide page opens in the browser,
// and where no program shows web pages the user learns where the page is.
void TForm1::Contents1Click() {
    if (platform::FileExists(HelpPath()))
        app().HelpContext(0);
    else if (!platform::FileExists(GuidePath()))
        seam().ShowMessage(Handle(), "The user guide " + GuidePath() + " is missing.", app().Title());
    else if (!seam().OpenDocument(GuidePath()))
        seam().ShowMessage(Handle(),
                           "The user guide could not be opened: no program is set to show web pages. It is the "
                           "page " + GuidePath() + ", which any web browser opens.",
                           app().Title());
}
