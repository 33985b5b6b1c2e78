#include "dataset/Field.h"
#include "dataset/DataSetImpl.h"
#include "dataset/Record.h"
#include "platform/DateTime.h"
#include "platform/Utf8.h"

namespace dataset {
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
        text = text.substr(0, text.find('\0'));
        const auto size = static_cast<std::size_t>(def_.size);
        if (d.codePage != platform::kUtf8CodePage) {
            d.SetRaw(index_, std::string(text.substr(0, size)));
            return;
        }
        const std::string valid = platform::ValidUtf8(text);
        d.SetRaw(index_, std::string(platform::Utf8Prefix(valid, size, kMaxValueBytes)));
        return;
    }
    if (text.find_first_not_of(" \t") == std::string_view::npos) {
        d.SetRaw(index_, {});
        return;
    }
    const std::optional<double> value = platform::TryTextToDateTime(text);
    if (!value)
        throw EDataSetError("'" + std::string(text) + "' is not a valid date and time");
    SetDateTime(*value);
}

double Field::AsDateTime() const {
    if (def_.type != FieldType::DateTime)
        throw EDataSetError("Field '" + def_.name + "' is not a date-time");
    const std::string_view raw = owner_.impl_->CurrentRaw(index_);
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
