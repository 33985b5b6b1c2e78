#include "directory/shell/FRm_test.h"
#include "winui/Application.h"
#include "winui/Seam.h"

void TForm1::QueueImport(const std::string& path) {
    queuedImports_.push_back(path);
    PostMessageA(Handle(), kImportQueuedMessage, 0, 0);
}

// While a window of the program's own is open over this one (a question, the card maker), an import would run
// inside it and change the table under it: the user is told instead, and the file is left as it is.
void TForm1::ImportQueuedFile() {
    if (queuedImports_.empty())
        return;
    const std::string path = queuedImports_.front();
    queuedImports_.erase(queuedImports_.begin());
    if (IsIconic(Handle()))
        ShowWindow(Handle(), SW_RESTORE);
    SetForegroundWindow(Handle());
    if (!IsWindowEnabled(Handle())) {
        winui::seam().ShowMessage(Handle(),
                                  "'" + path +
                                      "' was not imported: another window of the directory is open. Close it, "
                                      "then import the file with File > Import contacts....",
                                  winui::app().Title());
        return;
    }
    ImportContactFile(path);
}
