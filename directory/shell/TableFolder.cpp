#include "directory/shell/FRm_test.h"
#include "platform/SystemError.h"
#include "platform/UniqueFile.h"
#include "winui/Application.h"
#include "winui/Seam.h"
#include "platform/Utf16.h"

std::string TForm1::TablePath() {
    return winui::app().ExeFolder() + "Data.dat";
}

// Data.dat lives beside the program. Started from a folder the user cannot write (a portable copy on a
// read-only share, a folder of another user's), every save would fail; the user hears it once, at start,
// with the folder named, rather than at the first save of work typed in.
void TForm1::CheckTableFolderWritable() {
    const std::string folder = winui::app().ExeFolder();
    // A file of this process's own that goes when closed. (GetTempFileName is no test: Wine's says it made a
    // file that it could not.)
    const std::wstring probe =
        platform::Utf16FromUtf8(folder) + L"~vntr-write-check-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    const platform::UniqueFile written(
        CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (written.Valid())
        return;
    const std::string why = platform::LastErrorText();
    const std::string shown = folder.substr(0, folder.size() - 1); // without the trailing backslash
    winui::seam().ShowMessage(Handle(),
                              "Your contacts cannot be saved in the program's folder:\n    " + shown + "\n(" +
                                  why +
                                  ")\n\nThey can be read, but no change can be kept. Copy the whole folder to "
                                  "one you can write to, such as your Documents folder, and start the "
                                  "directory from there, or install it for your user.",
                              winui::app().Title());
}
