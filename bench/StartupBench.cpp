// Time from start to the main window shown over 0, 100,000 and 1,000,000 contacts, and of a
// sort switch by a grid title click at 1,000,000. Runs under Wine: writes Data.dat beside
// itself, then starts the main window as the program does and paints it.
#include "ContactGen.h"
#include "directory/shell/FRm_test.h"
#include "winui/Application.h"
#include "winui/Seam.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <string>

namespace {

// No boxes or help while measuring; a message would be a fault of the run.
class QuietSeam : public winui::Seam {
public:
    void OpenDocument(const std::string&) override {}
    void ShowMessage(HWND, const std::string& text, const std::string&) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    void ShowInformation(HWND, const std::string& text, const std::string&) override {
        std::fprintf(stderr, "information: %s\n", text.c_str());
    }
    bool Confirm(HWND, const std::string&, const std::string&) override { return false; }
    std::optional<std::string> ChooseFile(HWND, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ShowHelp(HWND, const std::string&, unsigned long) override {}
};

// The generated tables are kept beside the program (contacts-N.dat) and copied in for each run.
void writeTable(int contacts) {
    const std::string folder = winui::app().ExeFolder();
    const std::string kept = folder + "contacts-" + std::to_string(contacts) + ".dat";
    if (GetFileAttributesA(kept.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const std::string csv = folder + "contacts.csv";
        GenerateContacts(static_cast<std::size_t>(contacts), kept, csv);
        DeleteFileA(csv.c_str());
    }
    CopyFileA(kept.c_str(), TForm1::TablePath().c_str(), FALSE);
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void paint(winui::Form& form) {
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    winui::app().ProcessMessages();
}

} // namespace

// Contact counts on the command line, 0, 100,000 and 1,000,000 without.
int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {0, 100'000, 1'000'000};
    QuietSeam quiet;
    winui::installSeam(&quiet);
    winui::app().Initialize();
    for (int contacts : counts) {
        writeTable(contacts);
        auto start = std::chrono::steady_clock::now();
        TForm1 form;
        winui::app().SetMainForm(&form);
        form.Show();
        paint(form);
        std::printf("start to main window shown, %7d contacts: %8.1f ms (%d rows)\n", contacts,
                    msSince(start), form.DBGrid1.RowCount());
        if (contacts == 1'000'000) {
            // The table's own part of a switch, with the grid and editors let go of it.
            form.DataSource1.SetDataSet(nullptr);
            for (const char* field : {"Company", "Company"}) {
                start = std::chrono::steady_clock::now();
                ContactData->ToggleSort(field);
                std::printf("table alone: switch to %-12s at %d contacts: %8.1f ms\n",
                            ContactData->DataSet().IndexName().c_str(), contacts, msSince(start));
            }
            form.DataSource1.SetDataSet(&ContactData->DataSet());
            paint(form);
            for (const char* field : {"LastName", "City", "City"}) {
                start = std::chrono::steady_clock::now();
                form.DBGrid1TitleClick(field);
                paint(form);
                std::printf("sort switch to %-12s at %d contacts: %8.1f ms (row 0: %s)\n",
                            ContactData->DataSet().IndexName().c_str(), contacts, msSince(start),
                            ContactData->DataSet().RowText(0, 0).c_str());
            }
        }
        winui::app().SetMainForm(nullptr);
    }
    DeleteFileA(TForm1::TablePath().c_str());
    winui::installSeam(nullptr);
    return 0;
}
