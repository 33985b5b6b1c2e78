// The directory's memory under Wine, step by step as a user works through a big address book: the main window
// started over N generated contacts, the quick search's folding, every column's first sort by its title, a
// search, an export, an edit and a save, an import of a tenth more, a reload. After each step: the committed
// private memory, per contact and beside Data.dat's size, and the address space reserved and free (with its
// largest free block). A step that runs out of memory says so in its message, which is printed.
#include "WineBench.h"
#include "directory/exchange/ContactFile.h"
#include "winui/BackgroundWork.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct AddressSpace {
    double committedMb = 0, reservedMb = 0, freeMb = 0, largestFreeMb = 0;
};

// Private memory committed (the heap, the table: what the program itself takes), reserved and free, by walking
// the whole address space.
AddressSpace Measure() {
    constexpr double kMb = 1024.0 * 1024.0;
    AddressSpace space;
    MEMORY_BASIC_INFORMATION info{};
    for (auto at = static_cast<const char*>(nullptr); VirtualQuery(at, &info, sizeof info) == sizeof info;) {
        const double mb = static_cast<double>(info.RegionSize) / kMb;
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE)
            space.committedMb += mb;
        else if (info.State == MEM_RESERVE)
            space.reservedMb += mb;
        else if (info.State == MEM_FREE) {
            space.freeMb += mb;
            space.largestFreeMb = std::max(space.largestFreeMb, mb);
        }
        const char* next = static_cast<const char*>(info.BaseAddress) + info.RegionSize;
        if (next <= at)
            break;
        at = next;
    }
    return space;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class Steps {
public:
    explicit Steps(double fileMb) : fileMb_(fileMb) {
        std::printf("%-34s %9s %9s %8s %7s %9s %9s %9s %8s\n", "step", "contacts", "committed", "B/contact",
                    "x file", "reserved", "free", "largest", "seconds");
    }
    template <typename Work> void Run(const std::string& name, Work work) {
        const auto start = std::chrono::steady_clock::now();
        try {
            work();
        } catch (const platform::Exception& e) {
            // What the window's error box would show.
            std::printf("message: %s\n", e.Message().c_str());
        }
        const double seconds = SecondsSince(start);
        const AddressSpace s = Measure();
        const int count = ContactData ? ContactData->DataSet().RecordCount() : 0;
        std::printf("%-34s %9d %7.0f MB %8.0f %7.2f %6.0f MB %6.0f MB %6.0f MB %8.2f\n", name.c_str(), count,
                    s.committedMb, count ? s.committedMb * 1024 * 1024 / count : 0.0, s.committedMb / fileMb_,
                    s.reservedMb, s.freeMb, s.largestFreeMb, seconds);
        std::fflush(stdout);
    }

private:
    double fileMb_;
};

void Paint(TForm1& form) {
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    winui::app().ProcessMessages();
}

// Long work (an export, an import) runs on a worker: its step ends when the work has ended.
void WaitForWork() {
    while (winui::RunningWork()) {
        WaitMessage();
        winui::app().ProcessMessages();
    }
}

void Run(int contacts, QuietSeam& seam) {
    const std::string folder = winui::app().ExeFolder();
    WriteGeneratedTable(contacts);
    WIN32_FILE_ATTRIBUTE_DATA file{};
    GetFileAttributesExA(TForm1::TablePath().c_str(), GetFileExInfoStandard, &file);
    const double fileMb = static_cast<double>(file.nFileSizeLow) / (1024.0 * 1024.0) +
                          static_cast<double>(file.nFileSizeHigh) * 4096.0;
    // The import's file: the first tenth of the same contacts, as vCards, each added again as new.
    const std::string importPath = folder + "import.vcf";
    {
        WriteGeneratedTable(contacts / 10);
        TVNTRData tenth(TForm1::TablePath());
        exchange::ExportContacts(tenth.DataSet(), importPath, exchange::ExchangeFormat::VCard);
        WriteGeneratedTable(contacts);
    }
    std::printf("\n%d contacts, Data.dat %.1f MB; at the start:\n", contacts, fileMb);
    Steps steps(fileMb);
    steps.Run("nothing open yet", [] {});
    TForm1 form;
    winui::app().SetMainForm(&form);
    steps.Run("open, main window painted", [&] {
        form.Show();
        Paint(form);
    });
    if (!ContactData)
        return;
    // The folding runs in the program's idle time after the open: first, as a user who starts reading finds.
    steps.Run("quick search's folding done", [&] {
        while (ContactData->DataSet().PrepareQuickSearch(1000)) {
        }
    });
    for (const std::string& field : ContactData->FieldNames())
        steps.Run("first sort by " + field, [&] {
            form.DBGrid1TitleClick(field);
            Paint(form);
        });
    steps.Run("quick search 'smith'", [&] {
        form.edt_quickSearchSearch("smith");
        Paint(form);
    });
    steps.Run("quick search emptied", [&] {
        form.edt_quickSearchSearch("");
        Paint(form);
    });
    seam.saveAs = folder + "export.vcf";
    steps.Run("export to vCard", [&] {
        form.ExportContactsClick();
        WaitForWork();
    });
    seam.saveAs = folder + "export.csv";
    steps.Run("export to CSV", [&] {
        form.ExportContactsClick();
        WaitForWork();
    });
    seam.saveAs.clear();
    steps.Run("edit and save", [&] {
        dataset::DataSet& table = ContactData->DataSet();
        table.First();
        table.Edit();
        table.FieldByName("City").SetText("Edited");
        form.SaveDataClick();
    });
    steps.Run("import of a tenth more (vCard)", [&] {
        form.ImportContactFile(importPath);
        WaitForWork();
        Paint(form);
    });
    steps.Run("save", [&] { form.SaveDataClick(); });
    steps.Run("reload", [&] {
        form.LoadDataClick();
        Paint(form);
    });
    winui::app().SetMainForm(nullptr);
    for (const char* name : {"import.vcf", "export.vcf", "export.csv"})
        DeleteFileA((folder + name).c_str());
}

} // namespace

// Contact counts on the command line, 1,000,000 without.
int main(int argc, char** argv) {
    const std::vector<int> counts = ContactCounts(argc, argv, {1'000'000});
    QuietSeam quiet;
    winui::installSeam(&quiet);
    quiet.answer = 1; // a contact already there: added as new, for the whole import
    winui::app().Initialize();
    for (int contacts : counts)
        Run(contacts, quiet);
    DeleteFileA(TForm1::TablePath().c_str());
    winui::installSeam(nullptr);
    return 0;
}
