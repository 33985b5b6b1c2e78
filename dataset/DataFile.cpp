#include "dataset/DataFile.h"
#include "dataset/CaseFold.h"
#include "dataset/Crc32.h"
#include "dataset/DataSetError.h"
#include "dataset/Record.h"
#include "platform/WholeFile.h"
#include "platform/Parallel.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <new>

namespace dataset {
namespace {

constexpr char kMagic[8] = {'V', 'N', 'T', 'R', 'T', 'B', 'L', '\x1A'};
constexpr unsigned kVersion = 1;
constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kCrcSize = 4;
constexpr unsigned char kTypeString = 1;
constexpr unsigned char kTypeDate = 2;
constexpr unsigned char kFlagRequired = 1;
constexpr std::size_t kMaxNameBytes = 255;

std::uint32_t LoadLe32(const char* p) {
    return std::uint32_t(LoadLe16(p)) | std::uint32_t(LoadLe16(p + 2)) << 16;
}

// Reads the file front to back; every read checks first that the bytes are there.
class Reader {
public:
    Reader(const char* data, std::size_t size, const std::string& name)
        : p_(data), end_(data + size), name_(name) {}

    [[noreturn]] void Fail(const std::string& fault) const {
        throw EDamagedFile("Cannot load '" + name_ + "': " + fault);
    }
    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
    const char* At() const { return p_; }
    // Moves on by `n` bytes, which the caller has found to be there.
    void Skip(std::size_t n) { p_ += n; }
    const char* Take(std::size_t n, const std::string& what) {
        if (n > Left())
            Fail(what + " runs past the end of the data");
        const char* at = p_;
        p_ += n;
        return at;
    }
    unsigned U8(const std::string& what) { return static_cast<unsigned char>(*Take(1, what)); }
    unsigned U16(const std::string& what) { return LoadLe16(Take(2, what)); }

private:
    const char* p_;
    const char* end_;
    const std::string& name_;
};

FieldDef ReadFieldDef(Reader& in, std::size_t number) {
    const std::string what = "field description " + std::to_string(number);
    FieldDef def;
    const unsigned nameLength = in.U8(what);
    def.name.assign(in.Take(nameLength, what), nameLength);
    const unsigned type = in.U8(what);
    def.size = static_cast<int>(in.U16(what));
    const unsigned flags = in.U8(what);
    const std::string field = "field " + std::to_string(number) + " ('" + def.name + "')";
    if (type == kTypeString)
        def.type = FieldType::String;
    else if (type == kTypeDate)
        def.type = FieldType::DateTime;
    else
        in.Fail(field + " has the unknown type " + std::to_string(type));
    if (def.type == FieldType::DateTime && def.size != 0)
        in.Fail(field + " is a date-time with the size " + std::to_string(def.size));
    if (flags & ~unsigned(kFlagRequired))
        in.Fail(field + " has unknown flags");
    def.required = flags & kFlagRequired;
    return def;
}

// What one pass over a text tells, eight bytes at a time: a million contacts hold twenty million values.
struct TextScan {
    bool ascii;
    bool zero;
};

TextScan Scan(std::string_view text) {
    constexpr std::uint64_t kLow = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    const auto load = [&](std::size_t at, std::size_t n) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, n);
        return word;
    };
    const std::size_t size = text.size();
    std::uint64_t bits = 0, zeros = 0;
    const auto take = [&](std::uint64_t word) {
        bits |= word;
        zeros |= (word - kLow) & ~word & kHigh; // a byte's top bit set where the byte is 0
    };
    // Most values are short: the bytes past the last whole word are read as one more word that overlaps it, or
    // as two halves that overlap each other, never byte by byte.
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 <= size; at += 8)
            take(load(at, 8));
        if (size % 8)
            take(load(size - 8, 8));
    } else if (size >= 4) {
        take(load(0, 4) | load(size - 4, 4) << 32);
    } else {
        for (std::size_t at = 0; at < size; ++at) {
            const auto byte = static_cast<unsigned char>(text[at]);
            bits |= byte;
            zeros |= byte == 0 ? kHigh : 0;
        }
    }
    return {!(bits & kHigh), zeros != 0};
}

void CheckValue(const Reader& in, const FieldDef& def, std::string_view value, std::size_t record, bool utf8) {
    const auto fault = [&](const std::string& what) {
        in.Fail("record " + std::to_string(record) + ", field '" + def.name + "': " + what);
    };
    if (def.type == FieldType::String) {
        const TextScan scan = Scan(value);
        const std::optional<std::size_t> length =
            utf8 && !scan.ascii ? platform::ValidUtf8Length(value) : value.size();
        if (!length)
            fault("the text is not valid UTF-8");
        const std::size_t characters = *length;
        if (characters > static_cast<std::size_t>(def.size))
            fault(std::to_string(characters) + " characters exceed the size " + std::to_string(def.size));
        if (scan.zero)
            fault("the text holds a zero byte");
    } else if (!value.empty()) {
        if (value.size() != kDateBytes)
            fault("a date-time of " + std::to_string(value.size()) + " bytes");
        if (!DateInRange(DecodeDate(value)))
            fault("the date-time is out of range");
    }
    if (def.required && value.empty())
        fault("a required value is missing");
}

// Another tool may have stored -0.0, which would sort apart from 0.0 although it equals it.
void NormaliseZeroDate(char* value) {
    if (DecodeDate({value, kDateBytes}) == 0.0)
        std::memset(value, 0, kDateBytes);
}

// Writes through a buffer of its own, on the stack, so that a save takes no memory from the heap for the
// records however many there are, and keeps the CRC of everything written.
class Writer {
public:
    explicit Writer(platform::ReplacingFile& file) : file_(file) {}
    void Bytes(const void* data, std::size_t size) {
        if (used_ + size > kBufferSize)
            Flush();
        if (size > kBufferSize) {
            crc_ = Crc32(crc_, data, size);
            file_.Write(data, size);
            return;
        }
        std::memcpy(buffer_.data() + used_, data, size);
        used_ += size;
    }
    void U8(unsigned v) { Byte(v); }
    void U16(unsigned v) { Byte(v & 0xFF), Byte(v >> 8); }
    void U32(std::uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    void Flush() {
        crc_ = Crc32(crc_, buffer_.data(), used_);
        file_.Write(buffer_.data(), used_);
        used_ = 0;
    }
    std::uint32_t Crc() const { return crc_; }

private:
    static constexpr std::size_t kBufferSize = 1u << 16;
    void Byte(unsigned v) {
        const char c = static_cast<char>(v & 0xFF);
        Bytes(&c, 1);
    }
    platform::ReplacingFile& file_;
    std::array<char, kBufferSize> buffer_;
    std::size_t used_ = 0;
    std::uint32_t crc_ = 0;
};

// The records again with every text converted from Windows-1252 to UTF-8. A text whose UTF-8 form would pass
// the 65535 bytes a value holds is cut at a character; no contact field is long enough for that.
void ConvertWesternToUtf8(TableImage& image) {
    const int fieldCount = static_cast<int>(image.fields.size());
    std::vector<std::vector<std::string>> converted;
    converted.reserve(image.records.size());
    std::size_t size = 0;
    for (const char* record : image.records) {
        std::vector<std::string> values = UnpackRecord(record, fieldCount);
        for (int f = 0; f < fieldCount; ++f) {
            std::string& v = values[static_cast<std::size_t>(f)];
            if (image.fields[static_cast<std::size_t>(f)].type == FieldType::String) {
                v = platform::Utf8FromWestern(v);
                v.resize(platform::Utf8Prefix(v, v.size(), kMaxValueBytes).size());
            }
        }
        size += PackedSize(values);
        converted.push_back(std::move(values));
    }
    auto bytes = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(size, 1));
    char* p = bytes.get();
    for (std::size_t r = 0; r < converted.size(); ++r) {
        image.records[r] = p;
        p = PackInto(p, converted[r]);
    }
    image.blocks.clear();
    image.blocks.push_back(std::move(bytes));
    image.codePage = platform::kUtf8CodePage;
}

// The file's bytes as read: pieces of `pieceBytes` each but the last, one after the other.
class FileView {
public:
    FileView(const std::vector<platform::FileBytes>& pieces, std::size_t pieceBytes, std::size_t size)
        : pieces_(pieces), pieceBytes_(pieceBytes), size_(size) {}
    std::size_t Size() const { return size_; }
    // The piece that holds `offset` (below Size()): where it starts in the file, its bytes and their count.
    struct Piece {
        std::size_t start;
        const char* data;
        std::size_t size;
    };
    Piece PieceAt(std::size_t offset) const {
        const std::size_t i = offset / pieceBytes_;
        return {i * pieceBytes_, pieces_[i].data.get(), pieces_[i].size};
    }
    // The byte at `offset`, and how many follow it in its piece, itself included.
    const char* At(std::size_t offset) const {
        const Piece piece = PieceAt(offset);
        return piece.data + (offset - piece.start);
    }
    std::size_t RunAt(std::size_t offset) const {
        const Piece piece = PieceAt(offset);
        return piece.size - (offset - piece.start);
    }
    void Copy(std::size_t offset, std::size_t size, char* to) const {
        while (size > 0) {
            const std::size_t run = std::min(size, RunAt(offset));
            std::memcpy(to, At(offset), run);
            to += run, offset += run, size -= run;
        }
    }
    unsigned Le16(std::size_t offset) const {
        char bytes[2];
        Copy(offset, 2, bytes);
        return LoadLe16(bytes);
    }
    // CRC-32 of the first `size` bytes, each piece's in slices at once.
    std::uint32_t Crc(std::size_t size) const {
        std::uint32_t crc = 0;
        for (std::size_t at = 0; at < size; at += pieceBytes_) {
            const std::size_t part = std::min(pieceBytes_, size - at);
            crc = Crc32Joined(crc, Crc32InSlices(At(at), part), part);
        }
        return crc;
    }

private:
    const std::vector<platform::FileBytes>& pieces_;
    std::size_t pieceBytes_;
    std::size_t size_;
};

// What the file says of its table, each length checked against the file: the records are found, their values
// not yet checked.
struct Layout {
    int codePage = 0;
    std::vector<FieldDef> fields;
    // Up to the first fault; a record cut by it comes last, with only its first `lastFields` values whole.
    std::vector<const char*> records;
    std::size_t lastFields = 0;
    std::exception_ptr fault; // the first fault of the layout, if any
    // The records that lie across two pieces of the file, each copied whole; the others are read in place.
    std::vector<std::unique_ptr<char[]>> copies;
};

// The bytes [at, at + size) of the file in a block of their own, kept with the layout.
const char* CopyOut(Layout& layout, const FileView& file, std::size_t at, std::size_t size) {
    auto block = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(size, 1));
    file.Copy(at, size, block.get());
    layout.copies.push_back(std::move(block));
    return layout.copies.back().get();
}

// `head`: the file's first bytes, at least the header and every field description the file can hold.
Layout ReadLayout(const char* head, std::size_t headSize, const FileView& file, const std::string& name) {
    Layout layout;
    const std::size_t dataEnd = file.Size() - kCrcSize;
    Reader in(head, headSize, name);
    if (LoadLe16(head + 14) != 0)
        in.Fail("the header is damaged");
    layout.codePage = static_cast<int>(LoadLe16(head + 10));
    if (layout.codePage != platform::kUtf8CodePage && layout.codePage != platform::kWesternCodePage)
        in.Fail("its texts are in the code page " + std::to_string(layout.codePage) +
                ", which this program does not read");
    const unsigned fieldCount = LoadLe16(head + 12);
    const std::uint32_t recordCount = LoadLe32(head + 16);
    Reader body(head + kHeaderSize, std::min(headSize, dataEnd) - kHeaderSize, name);
    if (fieldCount == 0 || fieldCount > kMaxFields)
        body.Fail("the field count " + std::to_string(fieldCount) + " is out of range");
    for (unsigned i = 0; i < fieldCount; ++i)
        layout.fields.push_back(ReadFieldDef(body, i + 1));
    try {
        CheckFieldDefs(layout.fields);
    } catch (const EDataSetError& e) {
        body.Fail(e.Message());
    }
    std::size_t at = static_cast<std::size_t>(body.At() - head);
    // Every record takes at least two bytes per field: a count the data cannot hold is refused before any
    // memory is taken for it.
    if (recordCount > (dataEnd - at) / (2 * fieldCount))
        body.Fail("the record count " + std::to_string(recordCount) + " does not fit the file");
    layout.records.reserve(recordCount + recordCount / 8);
    layout.lastFields = fieldCount;
    try {
        FileView::Piece piece = file.PieceAt(at);
        for (std::uint32_t r = 0; r < recordCount; ++r) {
            // Most records lie within one piece of the file, and are walked there.
            if (at >= piece.start + piece.size)
                piece = file.PieceAt(at);
            const char* record = piece.data + (at - piece.start);
            const std::size_t run = std::min(piece.start + piece.size, dataEnd) - at;
            std::size_t used = 0;
            unsigned f = 0;
            for (; f < fieldCount && run - used >= 2; ++f) {
                const std::size_t value = 2 + std::size_t(LoadLe16(record + used));
                if (value > run - used)
                    break;
                used += value;
            }
            if (f < fieldCount) {
                // Across the end of the piece, or cut by the end of the data.
                for (; f < fieldCount; ++f) {
                    const std::size_t left = dataEnd - at - used;
                    const std::size_t value = left < 2 ? 2 : 2 + std::size_t(file.Le16(at + used));
                    if (value > left) {
                        layout.records.push_back(CopyOut(layout, file, at, dataEnd - at));
                        layout.lastFields = f;
                        // The record's name is made only for a message: a million of them would slow every
                        // open.
                        body.Fail("record " + std::to_string(r + 1) + " runs past the end of the data");
                    }
                    used += value;
                }
                record = CopyOut(layout, file, at, used);
            }
            layout.records.push_back(record);
            at += used;
        }
        if (at != dataEnd)
            body.Fail(std::to_string(dataEnd - at) + " bytes follow the last record");
    } catch (const EDamagedFile&) {
        layout.fault = std::current_exception();
    }
    return layout;
}

// Checks every whole value the layout found, several slices of records at once, and raises the first fault in
// the file's order. A date of -0 is made 0 in place (the layout points into the loader's own bytes).
void CheckValues(const Layout& layout, const std::string& name) {
    const Reader in(nullptr, 0, name);
    const bool utf8 = layout.codePage == platform::kUtf8CodePage;
    const std::size_t records = layout.records.size();
    constexpr std::size_t kMinimumSlice = 1u << 14;
    platform::ForEachSlice(records, platform::MemorySlices(), kMinimumSlice,
                           [&](std::size_t, std::size_t first, std::size_t last) {
        for (std::size_t r = first; r < last; ++r) {
            char* p = const_cast<char*>(layout.records[r]); // the loader's own bytes, writable
            const std::size_t fields = r + 1 == records ? layout.lastFields : layout.fields.size();
            for (std::size_t f = 0; f < fields; ++f) {
                const unsigned length = LoadLe16(p);
                char* value = p + 2;
                CheckValue(in, layout.fields[f], {value, length}, r + 1, utf8);
                if (layout.fields[f].type == FieldType::DateTime && length == kDateBytes)
                    NormaliseZeroDate(value);
                p = value + length;
            }
        }
    });
}

} // namespace

void CheckFieldDefs(const std::vector<FieldDef>& fields) {
    if (fields.empty())
        throw EDataSetError("A table needs at least one field");
    if (fields.size() > kMaxFields)
        throw EDataSetError("A table has at most " + std::to_string(kMaxFields) + " fields");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        if (f.name.empty() || f.name.size() > kMaxNameBytes)
            throw EDataSetError("Field " + std::to_string(i + 1) + " needs a name of 1 to 255 characters");
        for (char c : f.name)
            if (static_cast<unsigned char>(c) < 0x20)
                throw EDataSetError("Field name '" + f.name + "' holds a control character");
        if (f.type == FieldType::String && (f.size < 1 || static_cast<std::size_t>(f.size) > kMaxValueBytes))
            throw EDataSetError("Field '" + f.name + "' needs a size of 1 to 65535");
        for (std::size_t j = 0; j < i; ++j)
            if (SameName(fields[j].name, f.name))
                throw EDataSetError("Duplicate field name '" + f.name + "'");
    }
}

TableImage ParseTable(std::vector<platform::FileBytes> pieces, std::size_t pieceBytes, std::size_t size,
                      const std::string& name) {
    const FileView file(pieces, std::max<std::size_t>(pieceBytes, 1), size);
    // The header and the field descriptions, read from one block: the first piece, or a copy when that is
    // shorter than the most they can take.
    constexpr std::size_t kMostHead = kHeaderSize + kMaxFields * (1 + kMaxNameBytes + 4);
    const std::size_t headSize = std::min(size, kMostHead);
    std::unique_ptr<char[]> headCopy;
    const char* head = size == 0 ? nullptr : file.At(0);
    if (headSize > 0 && file.RunAt(0) < headSize) {
        headCopy = std::make_unique_for_overwrite<char[]>(headSize);
        file.Copy(0, headSize, headCopy.get());
        head = headCopy.get();
    }
    Reader in(head, headSize, name);
    if (size == 0)
        in.Fail("the file is empty");
    if (std::memcmp(head, kMagic, std::min(size, sizeof kMagic)) != 0)
        in.Fail("it is not a contact table file");
    if (size < kHeaderSize + kCrcSize)
        in.Fail("the file is cut short (" + std::to_string(size) + " bytes)");
    const unsigned version = LoadLe16(head + 8);
    if (version != kVersion)
        in.Fail("it has the format version " + std::to_string(version) + ", this program reads version " +
                std::to_string(kVersion));
    // The checksum is made on other threads while the layout is read; nothing read is trusted, nor any fault
    // told, before it matches. Where no thread can be started (the address space used up), one after the
    // other.
    std::uint32_t crc = 0;
    Layout layout;
    std::exception_ptr headFault; // a fault before the records
    platform::ForEachTask(2, 2, [&](std::size_t, std::size_t task) {
        if (task == 0) {
            crc = file.Crc(size - kCrcSize);
            return;
        }
        try {
            layout = ReadLayout(head, headSize, file, name);
        } catch (const EDamagedFile&) {
            headFault = std::current_exception();
        }
    });
    char stored[kCrcSize];
    file.Copy(size - kCrcSize, kCrcSize, stored);
    if (crc != LoadLe32(stored))
        in.Fail("the checksum does not match: the file is damaged or incomplete");
    if (headFault)
        std::rethrow_exception(headFault);
    CheckValues(layout, name);
    if (layout.fault)
        std::rethrow_exception(layout.fault);

    TableImage image;
    image.fileCodePage = layout.codePage;
    image.codePage = layout.codePage;
    image.fields = std::move(layout.fields);
    image.records = std::move(layout.records);
    for (platform::FileBytes& piece : pieces)
        image.blocks.push_back(std::move(piece.data));
    for (std::unique_ptr<char[]>& copy : layout.copies)
        image.blocks.push_back(std::move(copy));
    if (image.codePage != platform::kUtf8CodePage)
        ConvertWesternToUtf8(image);
    return image;
}

TableImage ParseTable(std::unique_ptr<char[]> bytes, std::size_t size, const std::string& name) {
    std::vector<platform::FileBytes> whole;
    whole.push_back({std::move(bytes), size});
    return ParseTable(std::move(whole), size, size, name);
}

TableImage ReadTable(const std::string& path, std::size_t pieceBytes) {
    try {
        std::vector<platform::FileBytes> pieces = platform::ReadFileInPieces(path, pieceBytes);
        std::size_t size = 0;
        for (const platform::FileBytes& piece : pieces)
            size += piece.size;
        return ParseTable(std::move(pieces), pieceBytes, size, path);
    } catch (const EDataSetError&) {
        throw;
    } catch (const platform::Exception& e) {
        throw EDataFileError(e.Message());
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("Cannot load '" + path + "': there is not enough memory to hold it. The file is unchanged; "
                           "close other programs and reload it.");
    }
}

RecordsToWrite::RecordsToWrite(const std::vector<const char*>& records)
    : count(records.size()), forEach([&records](const std::function<void(const char*)>& visit) {
          for (const char* record : records)
              visit(record);
      }) {}

void WriteTable(const std::string& path, int codePage, const std::vector<FieldDef>& fields,
                const RecordsToWrite& records, int backups) {
    try {
        platform::ReplacingFile file(path, backups);
        Writer out(file);
        out.Bytes(kMagic, sizeof kMagic);
        out.U16(kVersion);
        out.U16(static_cast<unsigned>(codePage));
        out.U16(static_cast<unsigned>(fields.size()));
        out.U16(0);
        out.U32(static_cast<std::uint32_t>(records.count));
        for (const FieldDef& f : fields) {
            out.U8(static_cast<unsigned>(f.name.size()));
            out.Bytes(f.name.data(), f.name.size());
            out.U8(f.type == FieldType::String ? kTypeString : kTypeDate);
            out.U16(f.type == FieldType::String ? static_cast<unsigned>(f.size) : 0);
            out.U8(f.required ? kFlagRequired : 0);
        }
        const int fieldCount = static_cast<int>(fields.size());
        records.forEach([&](const char* record) { out.Bytes(record, PackedSize(record, fieldCount)); });
        out.Flush();
        const std::uint32_t crc = out.Crc();
        const char trailer[kCrcSize] = {static_cast<char>(crc & 0xFF), static_cast<char>((crc >> 8) & 0xFF),
                                        static_cast<char>((crc >> 16) & 0xFF), static_cast<char>(crc >> 24)};
        file.Write(trailer, sizeof trailer);
        file.Commit();
    } catch (const platform::Exception& e) {
        throw EDataFileError("Cannot save '" + path + "': " + e.Message());
    } catch (const std::bad_alloc&) {
        throw EDataFileError("Cannot save '" + path + "': there is not enough memory. The file is unchanged.");
    }
}

} // namespace dataset
