// Contacts in and out of the directory as vCard or CSV files: the menus, the drop of such a file, the column
// mapping of a CSV file, the question for a contact already there, the progress and the summary.
#include "directory/exchange/ContactFile.h"
#include "directory/exchange/ContactImport.h"
#include "directory/shell/FRm_test.h"
#include "directory/shell/MemoryAdvice.h"
#include "winui/Application.h"
#include "winui/ProgressBox.h"
#include "winui/Questions.h"
#include "winui/Seam.h"
#include <algorithm>

using namespace exchange;

namespace {

const char* const kExportTitle = "Export contacts";
const char* const kImportTitle = "Import contacts";
const char* const kExportFilter = "vCard files (*.vcf)|*.vcf|CSV files (*.csv)|*.csv";
const char* const kImportFilter = "Contacts (*.vcf, *.vcard, *.csv)|*.vcf;*.vcard;*.csv|All files (*.*)|*.*";
const char* const kLeftOut = "(left out)";

std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Listed(const std::map<std::string, std::size_t>& counts) {
    std::string out;
    for (const auto& [name, n] : counts)
        out += (out.empty() ? "" : ", ") + name + " " + std::to_string(n);
    return out;
}

// What the import did and what it refused, and why.
std::string Summary(const std::string& path, const ImportCounts& counts, const ReadReport& report) {
    std::string text = "Import of '" + FileName(path) + "':\n\n" + Counted(counts.added, "contact", "contacts") +
                       " added, " + std::to_string(counts.updated) + " updated, " +
                       std::to_string(counts.skipped) + " skipped (already in the directory).";
    if (report.refusedCount) {
        text += "\n\n" + Counted(report.refusedCount, "card or row", "cards or rows") + " refused:";
        for (const std::string& why : report.refusals)
            text += "\n  " + why;
        if (report.refusedCount > report.refusals.size())
            text += "\n  ... and " + std::to_string(report.refusedCount - report.refusals.size()) + " more.";
    }
    if (!report.ignored.empty())
        text += "\n\nLeft out, as the directory does not import them: " + Listed(report.ignored) + ".";
    if (!counts.cut.empty())
        text += "\n\nCut to the size of their field: " + Listed(counts.cut) + ".";
    return text;
}

// The user's answer for a contact already in the directory; nothing to give the import up.
std::optional<DuplicateAnswer> AskAboutRepeat(HWND owner, const std::string& existing, const std::string& incoming,
                                              bool& forAll) {
    const std::string text = "This contact is already in the directory:\n    " + existing +
                             "\n\nThe file has:\n    " + incoming +
                             "\n\nUpdate the contact that is there with the values of the file, add the file's "
                             "as a new contact, or skip it?";
    const int button = winui::questions().Ask(owner, text, kImportTitle,
                                         {"&Update", "&Add as new", "&Skip", "Cancel import"},
                                         "Do the same for the &rest of this import", forAll);
    switch (button) {
    case 0: return DuplicateAnswer::Update;
    case 1: return DuplicateAnswer::AddNew;
    case 2: return DuplicateAnswer::Skip;
    default: forAll = false; return std::nullopt;
    }
}

// What the column window says: what it shows, and which columns it sent by their values, the titles being
// unknown, so that the user looks at those first.
std::string ColumnsText(const ContactFileReader& reader, const std::string& path) {
    std::string text = "Which field of the directory each column of '" + FileName(path) +
                       "' goes to, with the first row's values. Select a line to change it.";
    const std::vector<std::size_t>& guessed = reader.GuessedFromValues();
    for (std::size_t n = 0; n < guessed.size(); ++n) {
        const std::size_t i = guessed[n];
        const std::string& title = reader.Columns()[i];
        text += n == 0 ? "\n\nGuessed from the values, as the titles say nothing: " : ", ";
        text += (title.empty() ? "column " + std::to_string(i + 1) : "'" + title + "'") + " to " +
                std::string(kFieldNames[static_cast<std::size_t>(*reader.Mapping()[i])]);
    }
    return guessed.empty() ? text : text + ".";
}

// Shows the columns of a CSV file with the fields they go to; false when the user gives the import up.
bool ChooseColumns(HWND owner, ContactFileReader& reader, const std::string& path) {
    // A file never brings in a local-only field, so none is offered; choice n > 0 is offered[n - 1].
    std::vector<std::string> choices = {kLeftOut};
    std::vector<ContactField> offered;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        if (const auto field = static_cast<ContactField>(i); !IsLocalOnly(field)) {
            offered.push_back(field);
            choices.emplace_back(kFieldNames[i]);
        }
    std::vector<int> chosen;
    for (const std::optional<ContactField>& field : reader.Mapping()) {
        const auto at = field ? std::find(offered.begin(), offered.end(), *field) : offered.end();
        chosen.push_back(at == offered.end() ? 0 : static_cast<int>(at - offered.begin()) + 1);
    }
    // Each column by its title and, to tell what it holds, its value in the first row.
    std::vector<std::string> columns = reader.Columns();
    const std::vector<std::string>& first = reader.FirstRow();
    for (std::size_t i = 0; i < columns.size() && i < first.size(); ++i)
        if (const std::string sample = first[i].substr(0, first[i].find('\r')); !sample.empty())
            columns[i] += "  (" + sample + ")";
    if (!winui::questions().ChooseForEach(owner, kImportTitle, ColumnsText(reader, path), columns, choices, chosen))
        return false;
    for (std::size_t i = 0; i < chosen.size(); ++i)
        reader.Mapping()[i] =
            chosen[i] > 0 ? std::optional(offered[static_cast<std::size_t>(chosen[i] - 1)]) : std::nullopt;
    return true;
}

} // namespace

DuplicateAnswer TForm1::AskAboutCardOwner(const Contact& owner) {
    ContactImport import(ContactData->DataSet());
    if (!import.Offer(owner))
        return DuplicateAnswer::AddNew;
    const std::string text = "The owner of this card is already in the directory:\n    " + import.RepeatedName() +
                             "\n\nThe card has:\n    " + import.OfferedName() +
                             "\n\nUpdate the contact that is there with the values of the card, add the card's "
                             "as a new contact, or skip it?";
    bool unused = false;
    switch (winui::questions().Ask(Handle(), text, "Add a card", {"&Update", "&Add as new", "&Skip"}, "", unused)) {
    case 0: return import.MoveToRepeated() ? DuplicateAnswer::Update : DuplicateAnswer::AddNew;
    case 1: return DuplicateAnswer::AddNew;
    default: return DuplicateAnswer::Skip;
    }
}

void TForm1::ExportContactsClick() {
    if (!ContactData)
        return;
    int type = 1;
    const std::optional<std::string> path =
        winui::seam().ChooseSaveFile(Handle(), kExportTitle, kExportFilter, "vcf", type);
    if (!path)
        return;
    const ExchangeFormat format =
        IsContactFileName(*path) ? FormatOf(*path, {}) : (type == 2 ? ExchangeFormat::Csv : ExchangeFormat::VCard);
    dataset::DataSet& table = ContactData->DataSet();
    try {
        table.EndRecord();
        const std::size_t count = static_cast<std::size_t>(table.RecordCount());
        winui::ProgressBox progress(Handle(), kExportTitle,
                                    "Writing " + Counted(count, "contact", "contacts") + " to '" +
                                        FileName(*path) + "'...",
                                    progressDelayMs);
        const bool written = ExportContacts(table, *path, format, [&](std::size_t done, std::size_t total) {
            return progress.Step(done, total);
        });
        winui::seam().ShowMessage(Handle(),
                                  written ? Counted(count, "contact", "contacts") + " written to '" + *path + "'."
                                          : "The export was cancelled: no file was written.",
                                  winui::app().Title());
    } catch (const platform::Exception& e) {
        winui::seam().ShowMessage(Handle(), "The contacts could not be exported. " + e.Message(),
                                  winui::app().Title());
    } catch (const std::bad_alloc&) {
        winui::seam().ShowMessage(Handle(), "The contacts could not be exported: there is not enough memory. " +
                                  kCloseOthers, winui::app().Title());
    }
}

void TForm1::ImportContactsClick() {
    if (const std::optional<std::string> path = winui::seam().ChooseFileOfType(Handle(), kImportTitle, kImportFilter))
        ImportContactFile(*path);
}

void TForm1::ImportContactFile(const std::string& path) {
    if (!ContactData)
        return;
    try {
        ContactFileReader reader(path);
        if (reader.Format() == ExchangeFormat::Csv && !ChooseColumns(Handle(), reader, path))
            return;
        const std::optional<ImportCounts> counts = ImportContacts(reader, path);
        winui::seam().ShowMessage(Handle(),
                                  counts ? Summary(path, *counts, reader.Report())
                                         : "The import was cancelled: nothing was added or changed.",
                                  winui::app().Title());
    } catch (const platform::Exception& e) {
        winui::seam().ShowMessage(Handle(), "The contacts could not be imported. " + e.Message(),
                                  winui::app().Title());
    } catch (const std::bad_alloc&) {
        winui::seam().ShowMessage(Handle(), "The contacts could not be imported: there is not enough memory. " +
                                  kCloseOthers, winui::app().Title());
    }
}

std::optional<ImportCounts> TForm1::ImportContacts(ContactFileReader& reader, const std::string& path) {
    dataset::DataSet& table = ContactData->DataSet();
    ContactImport import(table);
    winui::ProgressBox progress(Handle(), kImportTitle, "Reading '" + FileName(path) + "'...",
                                progressDelayMs);
    std::optional<DuplicateAnswer> forAll;
    while (std::optional<Contact> contact = reader.Next()) {
        if (import.Offer(std::move(*contact))) {
            std::optional<DuplicateAnswer> answer = forAll;
            if (!answer) {
                bool same = false;
                answer = AskAboutRepeat(Handle(), import.RepeatedName(), import.OfferedName(), same);
                if (same)
                    forAll = answer;
            }
            if (!answer)
                return std::nullopt;
            import.Answer(*answer);
        }
        if (!progress.Step(reader.Position(), reader.Size()))
            return std::nullopt;
    }
    progress.DisableCancel();
    progress.SetText("Adding the contacts to the directory...");
    // The grid hears of the table again once, at the end, instead of at every post.
    DataSource1.SetDataSet(nullptr);
    ImportCounts counts;
    try {
        counts = import.Apply([&](std::size_t done, std::size_t total) { progress.Step(done, total); });
    } catch (...) {
        DataSource1.SetDataSet(&table);
        throw;
    }
    DataSource1.SetDataSet(&table);
    PageControl1.SetActivePage(tab_List);
    return counts;
}
