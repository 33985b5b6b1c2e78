#include "directory/sync/SyncState.h"
#include "platform/Exception.h"
#include "platform/WholeFile.h"
#include <charconv>

namespace carddav {
namespace {

// One record a line, its values apart by tabs; a tab, a line break or a backslash inside a value is escaped.
constexpr std::string_view kMagic = "VNTRSYNC\t1";

void AppendValue(std::string& out, std::string_view value) {
    out += '\t';
    for (char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

// The values of one line, unescaped; false for an escape that is not one of ours.
bool SplitLine(std::string_view line, std::vector<std::string>& values) {
    values.assign(1, {});
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            values.emplace_back();
        } else if (c == '\\') {
            if (++i == line.size())
                return false;
            switch (line[i]) {
            case '\\': values.back() += '\\'; break;
            case 't': values.back() += '\t'; break;
            case 'n': values.back() += '\n'; break;
            case 'r': values.back() += '\r'; break;
            default: return false;
            }
        } else {
            values.back() += c;
        }
    }
    return true;
}

[[noreturn]] void Damaged(const std::string& path, std::size_t line, const std::string& why) {
    throw platform::Exception("Cannot read the sync state '" + path + "': line " + std::to_string(line) + ": " +
                              why);
}

} // namespace

std::string SyncStatePath(const std::string& dataFile) {
    const std::size_t slash = dataFile.find_last_of("\\/");
    const std::size_t dot = dataFile.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return dataFile.substr(0, dot) + ".sync";
    return dataFile + ".sync";
}

SyncState LoadSyncState(const std::string& path) {
    SyncState state;
    if (!platform::FileExists(path))
        return state;
    const platform::FileBytes bytes = platform::ReadWholeFile(path);
    const std::string_view text(bytes.data.get(), bytes.size);
    std::vector<std::string> values;
    std::size_t lineNumber = 0, pos = 0;
    bool ended = false;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            Damaged(path, lineNumber + 1, "the file ends inside a line");
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (ended)
            Damaged(path, lineNumber, "text after the end");
        if (lineNumber == 1) {
            if (line != kMagic)
                Damaged(path, 1, "not a sync state of this program");
            continue;
        }
        if (!SplitLine(line, values))
            Damaged(path, lineNumber, "a bad escape");
        const std::string& kind = values[0];
        if (kind == "book" && values.size() == 3) {
            state.addressBook = values[1];
            state.syncToken = values[2];
        } else if (kind == "card" && values.size() == 4 + exchange::kFieldCount) {
            SyncedCard& card = state.cards.emplace_back();
            card.href = std::move(values[1]);
            card.etag = std::move(values[2]);
            card.uid = std::move(values[3]);
            for (std::size_t f = 0; f < exchange::kFieldCount; ++f)
                card.base.fields[f] = std::move(values[4 + f]);
        } else if (kind == "end" && values.size() == 2) {
            std::size_t count = 0;
            const auto [ptr, ec] = std::from_chars(values[1].data(), values[1].data() + values[1].size(), count);
            if (ec != std::errc() || ptr != values[1].data() + values[1].size() || count != state.cards.size())
                Damaged(path, lineNumber, "the card count does not match");
            ended = true;
        } else {
            Damaged(path, lineNumber, "an unknown record");
        }
    }
    if (!ended)
        Damaged(path, lineNumber, "the file is incomplete");
    return state;
}

void SaveSyncState(const std::string& path, const SyncState& state) {
    std::string out(kMagic);
    out += "\nbook";
    AppendValue(out, state.addressBook);
    AppendValue(out, state.syncToken);
    out += '\n';
    for (const SyncedCard& card : state.cards) {
        out += "card";
        AppendValue(out, card.href);
        AppendValue(out, card.etag);
        AppendValue(out, card.uid);
        for (const std::string& value : card.base.fields)
            AppendValue(out, value);
        out += '\n';
    }
    out += "end\t" + std::to_string(state.cards.size()) + "\n";
    platform::ReplacingFile file(path);
    file.Write(out.data(), out.size());
    file.Commit();
}

} // namespace carddav
