#include "directory/store/VNTRData.h"
#include "platform/WholeFile.h"

using dataset::FieldType;

TVNTRData* ContactData = nullptr;

namespace {

struct ContactField {
    const char* name;
    FieldType type;
    int size;
};

// Schema order is the order of the grid's columns.
constexpr ContactField kSchema[] = {
    {"LastName", FieldType::String, 50},     {"FirstName", FieldType::String, 50},
    {"Company", FieldType::String, 50},      {"KeyWords", FieldType::String, 50},
    {"Phone", FieldType::String, 25},        {"DirectPhone", FieldType::String, 25},
    {"Fax", FieldType::String, 25},          {"Title", FieldType::String, 40},
    {"MeetingDate", FieldType::DateTime, 0}, {"MeetingLocal", FieldType::String, 50},
    {"Address", FieldType::String, 50},      {"City", FieldType::String, 50},
    {"Zip", FieldType::String, 10},          {"State", FieldType::String, 20},
    {"Country", FieldType::String, 20},      {"Mail", FieldType::String, 50},
    {"Paget", FieldType::String, 50},        {"HomePage", FieldType::String, 50},
    {"ExeName", FieldType::String, 255},
};
constexpr int kDisplayWidth = 20;
constexpr std::size_t kIndexedFields = 18; // all but ExeName
const std::string kDesc = "Desc";

std::string KeepAsideNote(const std::string& fileName) {
    for (int n = 1; n <= 99; ++n) {
        const std::string aside = fileName + ".damaged" + (n > 1 ? std::to_string(n) : "");
        if (platform::FileExists(aside))
            continue;
        try {
            platform::RenameFile(fileName, aside);
            return "The file was kept as '" + aside + "'.";
        } catch (const platform::Exception& e) {
            return "The file could not be kept aside: " + e.Message();
        }
    }
    return "The file could not be kept aside: too many damaged copies exist.";
}

// Renames an unusable table file to the first free "<file>.damaged", "<file>.damaged2", ... so that no later
// save replaces it, and tells where it went after the error's own message.
std::string KeepAside(const std::string& message, const std::string& fileName) {
    return message + (message.ends_with('.') ? " " : ". ") + KeepAsideNote(fileName);
}

} // namespace

TVNTRData::TVNTRData(const std::string& fileName) : fileName_(fileName) {
    for (const ContactField& f : kSchema)
        fieldNames_.emplace_back(f.name);
    if (!platform::FileExists(fileName_)) {
        DefineFields();
        SetDisplayWidths();
    } else {
        try {
            dataSet_.LoadFromFile(fileName_);
            SetDisplayWidths();
        } catch (const dataset::EDamagedFile& e) {
            throw dataset::EDamagedFile(KeepAside(e.Message(), fileName_));
        } catch (const dataset::EDataFileError&) {
            throw; // could not be read: nothing is known to be wrong with the file itself
        } catch (const dataset::EDataSetError& e) {
            throw dataset::EDataSetError(KeepAside(e.Message(), fileName_));
        }
    }
    DefineIndexes();
}

TVNTRData::~TVNTRData() {
    dataSet_.Close();
}

void TVNTRData::DefineFields() {
    dataSet_.ClearFieldDefs();
    for (const ContactField& f : kSchema)
        dataSet_.AddFieldDef({f.name, f.type, f.size, false});
    dataSet_.CreateDataSet();
}

void TVNTRData::SetDisplayWidths() {
    for (const std::string& name : fieldNames_)
        dataSet_.FieldByName(name).SetDisplayWidth(kDisplayWidth);
}

void TVNTRData::DefineIndexes() {
    for (std::size_t i = 0; i < kIndexedFields; ++i) {
        const std::string name = kSchema[i].name;
        dataSet_.AddIndex(name, name, {.descending = false, .caseInsensitive = true});
        dataSet_.AddIndex(name + kDesc, name, {.descending = true, .caseInsensitive = true});
    }
    dataSet_.SetIndexName("LastName");
}

bool TVNTRData::HasChanges() const {
    return dataSet_.ChangeCount() > 0;
}

void TVNTRData::Save() {
    if (dataSet_.ChangeCount() == 0)
        return;
    // Merged only once the file is written, so a failed write leaves the changes to be saved again.
    dataSet_.SaveToFile(fileName_);
    dataSet_.MergeChangeLog();
}

void TVNTRData::ToggleSort(const std::string& fieldName) {
    // Whole names: the sorted column is the field whose ascending or descending index is current.
    const std::string current = dataSet_.IndexName();
    const bool descending = current.ends_with(kDesc);
    if (current == fieldName)
        dataSet_.SetIndexName(fieldName + kDesc);
    else if (current == fieldName + kDesc)
        dataSet_.SetIndexName(fieldName);
    else
        dataSet_.SetIndexName(descending ? fieldName + kDesc : fieldName);
}
