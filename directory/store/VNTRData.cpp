#include "directory/store/VNTRData.h"
#include "platform/CountText.h"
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
const std::string kDesc = "Desc";
const std::string kNothingChanged = "The contacts and their unsaved changes are as they were.";

// The first of "<stem>", "<stem>2", ... "<stem>99" that names no file; empty when all do.
std::string FreeName(const std::string& stem) {
    for (int n = 1; n <= 99; ++n) {
        const std::string name = stem + (n > 1 ? std::to_string(n) : "");
        if (!platform::FileExists(name))
            return name;
    }
    return {};
}

std::string KeepAsideNote(const std::string& fileName) {
    const std::string aside = FreeName(fileName + ".damaged");
    if (aside.empty())
        return "The file could not be kept aside: too many damaged copies exist.";
    try {
        platform::RenameFile(fileName, aside);
        return "The file was kept as '" + aside + "'.";
    } catch (const platform::Exception& e) {
        return "The file could not be kept aside: " + e.Message();
    }
}

// The version of the file now; a file that exists but cannot be looked at fails like one that cannot be read.
platform::FileVersion VersionNow(const std::string& fileName) {
    try {
        return platform::VersionOf(fileName);
    } catch (const platform::Exception& e) {
        throw dataset::EDataFileError(e.Message());
    }
}

// Renames an unusable table file to the first free "<file>.damaged", "<file>.damaged2", ... so that no later
// save replaces it, and tells where it went after the error's own message.
std::string KeepAside(const std::string& message, const std::string& fileName) {
    return message + (message.ends_with('.') ? " " : ". ") + KeepAsideNote(fileName);
}

// A table converted as it loaded (docs/data-file.md) is first copied as it is to "<file>.1252" (or
// "<file>.1252-2", ...), since the save replaces the last copy an older program can read.
void KeepOldForm(const std::string& fileName, int codePage) {
    if (!platform::FileExists(fileName))
        return;
    for (int n = 1; n <= 99; ++n) {
        const std::string copy =
            fileName + "." + std::to_string(codePage) + (n > 1 ? "-" + std::to_string(n) : "");
        if (platform::FileExists(copy))
            continue;
        try {
            platform::KeepCopy(fileName, copy);
            return;
        } catch (const platform::Exception& e) {
            throw dataset::EDataFileError("Cannot save '" + fileName +
                                          "': its copy in the old form could not be kept: " + e.Message());
        }
    }
    throw dataset::EDataFileError("Cannot save '" + fileName + "': too many copies in the old form exist");
}

} // namespace

TVNTRData::TVNTRData(const std::string& fileName) : fileName_(fileName) {
    for (const ContactField& f : kSchema)
        fieldNames_.emplace_back(f.name);
    const platform::FileVersion before = VersionNow(fileName_);
    if (!before.exists) {
        DefineFields();
        SetDisplayWidths();
        version_ = before;
    } else {
        try {
            dataSet_.LoadFromFile(fileName_);
            SetDisplayWidths();
            if (VersionNow(fileName_) == before)
                version_ = before;
        } catch (const dataset::EOutOfMemory&) {
            throw; // nothing is wrong with the file
        } catch (const dataset::EDamagedFile& e) {
            throw dataset::EDamagedFile(KeepAside(e.Message(), fileName_));
        } catch (const dataset::EDataFileError&) {
            throw; // could not be read: nothing is known to be wrong with the file itself
        } catch (const dataset::EDataSetError& e) {
            throw dataset::EDataSetError(KeepAside(e.Message(), fileName_));
        }
    }
    try {
        DefineIndexes();
    } catch (const dataset::EOutOfMemory&) {
        throw dataset::EOutOfMemory("Cannot load '" + fileName_ + "': there is not enough memory to sort its " +
                                    platform::GroupedCount(static_cast<std::size_t>(dataSet_.RecordCount())) +
                                    " contacts. The file is unchanged; close other programs and reload it.");
    }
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
    // Every column sorts both ways, the card's path too: a title that can be clicked always sorts.
    for (const ContactField& f : kSchema) {
        const std::string name = f.name;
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
    const platform::FileVersion now = VersionNow(fileName_);
    if (now.exists && now != version_) {
        const std::string aside = FreeName(fileName_ + ".other-copy");
        throw EFileChanged("'" + fileName_ + "' was changed by another copy of the program since this copy " +
                               (!version_ || version_->exists ? "loaded or saved it." : "started."),
                           aside);
    }
    Write();
}

void TVNTRData::SaveKeepingOther(const std::string& asideName) {
    if (dataSet_.ChangeCount() == 0)
        return;
    if (platform::FileExists(fileName_)) {
        try {
            platform::KeepCopy(fileName_, asideName);
        } catch (const platform::Exception& e) {
            throw dataset::EDataFileError("Cannot save '" + fileName_ + "': the other copy's version cannot be kept: " +
                                          e.Message());
        }
    }
    Write();
}

void TVNTRData::Write() {
    if (dataSet_.FileCodePage() != dataSet_.CodePage() && !oldFormKept_) {
        KeepOldForm(fileName_, dataSet_.FileCodePage());
        oldFormKept_ = true;
    }
    // Merged only once the file is written, so a failed write leaves the changes to be saved again.
    dataSet_.SaveToFile(fileName_, kBackups);
    dataSet_.MergeChangeLog();
    try {
        version_ = platform::VersionOf(fileName_);
    } catch (const platform::Exception&) {
        version_.reset();
    }
}

TVNTRData::SortOrder TVNTRData::Sorting() const {
    const std::string& current = dataSet_.IndexName();
    if (current.ends_with(kDesc))
        return {current.substr(0, current.size() - kDesc.size()), true};
    return {current, false};
}

void TVNTRData::ToggleSort(const std::string& fieldName) {
    // Whole names: the sorted column is the field whose ascending or descending index is current.
    const std::string current = dataSet_.IndexName();
    const bool descending = current.ends_with(kDesc);
    try {
        if (current == fieldName)
            dataSet_.SetIndexName(fieldName + kDesc);
        else if (current == fieldName + kDesc)
            dataSet_.SetIndexName(fieldName);
        else
            dataSet_.SetIndexName(descending ? fieldName + kDesc : fieldName);
    } catch (const dataset::EOutOfMemory&) {
        throw dataset::EOutOfMemory("Not enough memory to sort " + platform::GroupedCount(static_cast<std::size_t>(dataSet_.RecordCount())) +
                                    " contacts by " + fieldName + "; close other programs and try again. " +
                                    kNothingChanged);
    }
}
