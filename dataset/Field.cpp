/*
 * Translates between a column's typed value and the raw string the table holds for it. Reads fetch
 * that string through CurrentRaw, and writes bring the value into its stored form before handing
 * it to SetRaw. An empty raw string means null for both types, so an empty text and a null string
 * cannot be told apart. Date texts go on through SetDateTime, which puts typed and assigned dates
 * under the same range check.
 */
#include "dataset/Field.h"
#include "dataset/DataSetImpl.h"
#include "dataset/Record.h"
#include "platform/DateTime.h"
#include "platform/Utf8.h"

namespace dataset {
// The width reads def_, not the moved-from def, and so relies on def_ being declared before
// displayWidth_.
Field::Field(DataSet& owner, FieldDef def, int index)
    : owner_(owner), def_(std::move(def)), index_(index),
      displayWidth_(def_.type == FieldType::String ? def_.size : 18) {}

bool Field::IsNull() const {
    return owner_.impl_->CurrentRaw(index_).empty();
}

std::string Field::Text() const {
    return owner_.impl_->RawText(index_, owner_.impl_->CurrentRaw(index_));
}

void Field::SetText(std::string_view text) {
    DataSet::Impl& d = *owner_.impl_;
    d.RequireEditing();
    if (def_.type == FieldType::String) {
        std::string value(text.substr(0, text.find('\0')));
        FitText(value);
        d.SetRaw(index_, std::move(value));
        return;
    }
    // Spaces and tabs alone count as no date, so the field becomes null instead of raising.
    if (text.find_first_not_of(" \t") == std::string_view::npos) {
        d.SetRaw(index_, {});
        return;
    }
    const std::optional<double> value = platform::TryTextToDateTime(text);
    if (!value)
        throw EDataSetError("'" + std::string(text) + "' is not a valid date and time");
    SetDateTime(*value);
}

void Field::FitText(std::string& text) const {
    if (const std::size_t zero = text.find('\0'); zero != std::string::npos)
        text.resize(zero);
    const auto size = static_cast<std::size_t>(def_.size);
    if (owner_.impl_->codePage != platform::kUtf8CodePage) {
        // Outside UTF-8 a character is one byte, so the byte count is the limit.
        if (text.size() > size)
            text.resize(size);
        return;
    }
    if (!platform::IsValidUtf8(text))
        text = platform::ValidUtf8(text);
    if (text.size() > size) // else it has no more characters than the field, nor bytes than a value
        text.resize(platform::Utf8Prefix(text, size, kMaxValueBytes).size());
}

// Mirrors the rules of FitText without altering the text; a change to one needs the same change in
// the other.
bool Field::TextFits(std::string_view text) const {
    const auto size = static_cast<std::size_t>(def_.size);
    if (text.find('\0') != std::string_view::npos)
        return false;
    if (owner_.impl_->codePage != platform::kUtf8CodePage)
        return text.size() <= size;
    return platform::IsValidUtf8(text) &&
           (text.size() <= size || platform::Utf8Prefix(text, size, kMaxValueBytes).size() == text.size());
}

double Field::AsDateTime() const {
    if (def_.type != FieldType::DateTime)
        throw EDataSetError("Field '" + def_.name + "' is not a date-time");
    const std::string_view raw = owner_.impl_->CurrentRaw(index_);
    // 0.0 is also midnight of 1899-12-30, so only IsNull tells null from that date.
    return raw.empty() ? 0.0 : DecodeDate(raw);
}

void Field::SetDateTime(double value) {
    if (def_.type != FieldType::DateTime)
        throw EDataSetError("Field '" + def_.name + "' is not a date-time");
    if (!DateInRange(value))
        throw EDataSetError("The date-time of field '" + def_.name + "' is out of range");
    owner_.impl_->SetRaw(index_, EncodeDate(value));
}

void Field::Clear() {
    owner_.impl_->SetRaw(index_, {});
}

} // namespace dataset
