// Contacts in and out of the directory as vCard or CSV files: the menus, the drop of such a file, the column
// mapping of a CSV file, the question for a contact already there, the progress and the summary.
#include "contact/FileNames.h"
#include "directory/exchange/ContactFile.h"
#include "directory/exchange/ContactImport.h"
#include "directory/shell/FRm_test.h"
#include "directory/shell/MemoryAdvice.h"
#include "platform/DateTime.h"
#include "winui/Application.h"
#include "winui/BackgroundWork.h"
#include "winui/Seam.h"
#include <algorithm>
#include <memory>

using namespace exchange;

namespace {

const char* const kExportTitle = "Export contacts";
const char* const kImportTitle = "Import contacts";
// The order counts: ExportContactsClick takes the second filter as CSV.
const char* const kExportFilter = "vCard files (*.vcf)|*.vcf|CSV files (*.csv)|*.csv";
const char* const kImportFilter = "Contacts (*.vcf, *.vcard, *.csv)|*.vcf;*.vcard;*.csv|All files (*.*)|*.*";
const char* const kLeftOut = "(left out)";

std::string FileName(const std::string& path) {
    // Either slash ends the folder part, so "C:\in/a.vcf" gives "a.vcf"; a path without one is a
    // bare name already.
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Names come out in the map's sorted order, joined by commas: Fax with 2 and Zip with 1 give "Fax
// 2, Zip 1".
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
    if (counts.kept)
        text += "\n\n" + Counted(counts.kept, "value", "values") +
                " kept as the directory has them: the file has them without their accents or capitals.";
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
    const int button = winui::seam().Ask(owner, text, kImportTitle,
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
    if (!winui::seam().ChooseForEach(owner, kImportTitle, ColumnsText(reader, path), columns, choices, chosen))
        return false;
    for (std::size_t i = 0; i < chosen.size(); ++i)
        reader.Mapping()[i] =
            chosen[i] > 0 ? std::optional(offered[static_cast<std::size_t>(chosen[i] - 1)]) : std::nullopt;
    return true;
}

// How many contacts of the file go to the window's thread at a time to be checked against the table.
constexpr std::size_t kOfferedAtOnce = 500;

// The next contact of the file into the batch; false at the end of the file.
bool ReadInto(ContactFileReader& reader, std::vector<Contact>& batch) {
    std::optional<Contact> contact = reader.Next();
    if (!contact)
        return false;
    batch.push_back(std::move(*contact));
    return true;
}

// Offers the contacts to the import, asking about each that repeats one unless the user answered for all;
// false when the user gave the import up.
bool OfferAll(HWND owner, ContactImport& import, std::vector<Contact>& contacts,
              std::optional<DuplicateAnswer>& forAll) {
    for (Contact& contact : contacts) {
        if (!import.Offer(std::move(contact)))
            continue;
        std::optional<DuplicateAnswer> answer = forAll;
        if (!answer) {
            bool same = false;
            answer = AskAboutRepeat(owner, import.RepeatedName(), import.OfferedName(), same);
            if (same)
                forAll = answer;
        }
        if (!answer)
            return false;
        import.Answer(*answer);
    }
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
    switch (winui::seam().Ask(Handle(), text, "Add a card", {"&Update", "&Add as new", "&Skip"}, "", unused)) {
    case 0: return import.MoveToRepeated() ? DuplicateAnswer::Update : DuplicateAnswer::AddNew;
    case 1: return DuplicateAnswer::AddNew;
    default: return DuplicateAnswer::Skip;
    }
}

// A worker thread writes the file; it takes the rows the grid shows from the window's thread a slice at a
// time, the busy windows keeping them as they are meanwhile.
void TForm1::ExportContactsClick() {
    if (!ContactData || winui::RefusedWhileBusy(Handle()))
        return;
    int type = 1;
    const platform::DateTimeParts today = platform::DecodeDateTime(platform::Today());
    const std::optional<std::string> path = winui::seam().ChooseSaveFile(
        Handle(), kExportTitle, kExportFilter, "vcf",
        winui::DocumentsFolder() + exchange::ExportFileName(today.year, today.month, today.day) + ".vcf", type);
    if (!path)
        return;
    const ExchangeFormat format =
        IsContactFileName(*path) ? FormatOf(*path, {}) : (type == 2 ? ExchangeFormat::Csv : ExchangeFormat::VCard);
    const HWND owner = Handle();
    dataset::DataSet& table = ContactData->DataSet();
    if (!EndCurrentRecord())
        return;
    const std::string count = Counted(static_cast<std::size_t>(table.RecordCount()), "contact", "contacts");
    auto written = std::make_shared<bool>(false);
    work_.Start(
        owner, "An export", kExportTitle, "Writing " + count + " to '" + FileName(*path) + "'...",
        progressDelayMs,
        [&table, fields = TableFields(table), rows = table.RowCount(), written, path = *path,
         format](winui::BackgroundWork::Worker& worker) {
            ContactFileWriter out(path, format);
            std::vector<Contact> contacts;
            for (int first = 0; first < rows; first += kRowsAtOnce) {
                worker.OnWindowThread([&] { ReadShownRows(table, fields, first, kRowsAtOnce, contacts); });
                for (const Contact& contact : contacts)
                    out.Append(contact);
                if (!worker.Progress(static_cast<std::size_t>(first) + contacts.size(),
                                     static_cast<std::size_t>(rows)))
                    return;
            }
            out.Commit();
            *written = true;
        },
        [owner, written, count, path = *path](std::exception_ptr raised) {
            std::string text = *written ? count + " written to '" + path + "'."
                                        : "The export was cancelled: no file was written.";
            try {
                if (raised)
                    std::rethrow_exception(raised);
            } catch (const platform::Exception& e) {
                text = "The contacts could not be exported. " + e.Message();
            } catch (const std::bad_alloc&) {
                text = "The contacts could not be exported: there is not enough memory. " + kCloseOthers;
            }
            winui::seam().ShowMessage(owner, text, winui::app().Title());
        });
}

void TForm1::ImportContactsClick() {
    if (winui::RefusedWhileBusy(Handle()))
        return;
    if (const std::optional<std::string> path = winui::seam().ChooseFileOfType(Handle(), kImportTitle, kImportFilter))
        ImportContactFile(*path);
}

// A worker thread reads the file; the window's thread checks each batch of contacts against the table, asks
// about the repeated ones, and at the end adds them all. Until then the table is unchanged, so a cancelled
// import adds nothing.
void TForm1::ImportContactFile(const std::string& path) {
    if (!ContactData || winui::RefusedWhileBusy(Handle()))
        return;
    const HWND owner = Handle();
    try {
        auto reader = std::make_shared<ContactFileReader>(path);
        if (reader->Format() == ExchangeFormat::Csv && !ChooseColumns(owner, *reader, path))
            return;
        auto import = std::make_shared<ContactImport>(ContactData->DataSet());
        auto gaveUp = std::make_shared<bool>(false);
        work_.Start(
            owner, "An import", kImportTitle, "Reading '" + FileName(path) + "'...", progressDelayMs,
            [owner, reader, import, gaveUp](winui::BackgroundWork::Worker& worker) {
                std::optional<DuplicateAnswer> forAll;
                std::vector<Contact> batch;
                for (bool more = true; more && !*gaveUp;) {
                    batch.clear();
                    while (more && batch.size() < kOfferedAtOnce)
                        more = ReadInto(*reader, batch);
                    worker.OnWindowThread([&] { *gaveUp = !OfferAll(owner, *import, batch, forAll); });
                    if (!worker.Progress(reader->Position(), reader->Size()))
                        *gaveUp = true;
                }
            },
            [this, owner, path, reader, import, gaveUp](std::exception_ptr raised) {
                try {
                    if (raised)
                        std::rethrow_exception(raised);
                    winui::seam().ShowMessage(owner,
                                              *gaveUp
                                                  ? "The import was cancelled: nothing was added or changed."
                                                  : Summary(path, ApplyImport(*import), reader->Report()),
                                              winui::app().Title());
                } catch (const platform::Exception& e) {
                    winui::seam().ShowMessage(owner, "The contacts could not be imported. " + e.Message(),
                                              winui::app().Title());
                } catch (const std::bad_alloc&) {
                    winui::seam().ShowMessage(owner,
                                              "The contacts could not be imported: there is not enough memory. " +
                                                  kCloseOthers,
                                              winui::app().Title());
                }
            });
    } catch (const platform::Exception& e) {
        winui::seam().ShowMessage(owner, "The contacts could not be imported. " + e.Message(),
                                  winui::app().Title());
    } catch (const std::bad_alloc&) {
        winui::seam().ShowMessage(owner, "The contacts could not be imported: there is not enough memory. " +
                                  kCloseOthers, winui::app().Title());
    }
}

ImportCounts TForm1::ApplyImport(ContactImport& import) {
    ImportCounts counts;
    {
        // The grid and the editors hear of the table once, at the end, instead of at every post.
        const winui::db::DataSource::Hold hold(DataSource1);
        counts = import.Apply();
    }
    PageControl1.SetActivePage(tab_List);
    return counts;
}
