#pragma once
#include <string>
#include <string_view>

namespace dataset {

class DataSet;

enum class FieldType { String, DateTime };

// One column as defined before the table is created or as read from a file.
struct FieldDef {
    std::string name;
    FieldType type = FieldType::String;
    int size = 0; // characters (code points) of a string field (1..65535); 0 for a date-time
    bool required = false;
};

// A column of an open table and the accessor of its value in the current record.
// While a record is being edited or inserted the value read and written is that of the edit buffer.
// Fields are owned by their DataSet and live until it is closed or loads another file.
class Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const std::string& Name() const { return def_.name; }
    FieldType Type() const { return def_.type; }
    int Size() const { return def_.size; }
    bool Required() const { return def_.required; }
    const FieldDef& Def() const { return def_; }
    // Position in the record, 0-based, in definition order.
    int Index() const { return index_; }

    // Width of the field in characters for a grid column. Defaults to the size of a string, 18 for a date.
    int DisplayWidth() const { return displayWidth_; }
    void SetDisplayWidth(int width) { displayWidth_ = width; }

    // The current record's value. Without a current record a field reads as null.
    bool IsNull() const;
    // A string as stored; a date-time in the locale's short date form, followed by the time when it has one;
    // empty when null.
    std::string Text() const;
    // Needs the edit or insert state. A string is cut at its first zero byte and then to Size() characters
    // (in a UTF-8 table also to 65535 bytes, never inside a character; a byte that starts no valid UTF-8
    // sequence becomes U+FFFD first).
    // A date-time text is parsed in the locale's short date form with an optional time; an empty text makes
    // the field null; a text that is no date raises EDataSetError and leaves the value as it was.
    void SetText(std::string_view text);

    // A date-time as days since 1899-12-30 (fraction = time of day); 0 when null.
    double AsDateTime() const;
    void SetDateTime(double value);
    void Clear();

private:
    friend class DataSet;
    Field(DataSet& owner, FieldDef def, int index);
    // A string cut and made valid as SetText stores it; whether that leaves it as it is.
    void FitText(std::string& text) const;
    bool TextFits(std::string_view text) const;

    DataSet& owner_;
    FieldDef def_;
    int index_;
    int displayWidth_;
};

} // namespace dataset
