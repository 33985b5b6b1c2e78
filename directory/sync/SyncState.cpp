/*
 * Keeps the state of the last sync as a text file of records and, in memory, as a set of cards
 * found by href or by values. ReadSyncState parses the whole state, replays the blocks of changes
 * that follow it, and returns a SyncStateFile that also holds the offset where the last complete
 * block ends. RecordSyncChanges must get that same object: it changes the cards in memory, then
 * appends one block at that offset or writes the file whole. StateCards keeps its cards in
 * numbered slots, which the href map and the value index point into, so a slot's number must not
 * change outside Compact.
 */
#include "directory/sync/SyncState.h"
#include "platform/Exception.h"
#include "platform/WholeFile.h"
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace carddav {
namespace {

// One record a line, its values apart by tabs; a tab, a line break or a backslash inside a value is escaped.
// Version 1 holds the whole state; version 2 adds, after it, the changes of the syncs since, each sync's in one
// block that ends in a commit record with the block's checksum, so that a block cut short by a crash is known;
// version 3 ends each card record with the card's text.
constexpr std::string_view kMagic1 = "VNTRSYNC\t1";
// Only read, never written: WholeState heads each file it writes with version 3.
constexpr std::string_view kMagic2 = "VNTRSYNC\t2";
constexpr std::string_view kMagic3 = "VNTRSYNC\t3";
// The tab belongs to the match, so only a record whose first value is exactly "commit" ends a
// block. No value can fake one, since line breaks inside values are escaped.
constexpr std::string_view kCommit = "commit\t";

// Puts the tab before the value, so a record starts with its bare kind and an empty value still
// counts as one.
void AppendValue(std::string& out, std::string_view value) {
    out += '\t';
    std::size_t from = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\' && c != '\t' && c != '\n' && c != '\r')
            continue;
        // Copies the plain run before the escaped character in one go; `from` marks where the next
        // run begins.
        out.append(value, from, i - from);
        out += c == '\\' ? "\\\\" : c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
        from = i + 1;
    }
    out.append(value, from);
}

// The order of values here is the one ReadCard takes them back in; change both together, along
// with kCardValues.
void AppendCard(std::string& out, const SyncedCard& card) {
    out += "card";
    AppendValue(out, card.href);
    AppendValue(out, card.etag);
    AppendValue(out, card.uid);
    for (const std::string& value : card.base.fields)
        AppendValue(out, value);
    AppendValue(out, card.text);
    out += '\n';
}

// The values of one line, unescaped, in `values` (whose texts keep their storage); false for an escape that
// is not one of ours.
bool SplitLine(std::string_view line, std::vector<std::string>& values, std::size_t& count) {
    // Only the first `count` entries belong to this line. `values` never shrinks, so those beyond
    // are left from longer lines and callers must test `count`, not the size.
    count = 0;
    std::size_t i = 0;
    while (true) {
        if (count == values.size())
            values.emplace_back();
        std::string& value = values[count++];
        // Also makes a string usable again that a caller moved from after the last line.
        value.clear();
        while (true) {
            const std::size_t stop = line.find_first_of("\t\\", i);
            // For the text card, tab, a\tb with a written escape, the first pass stops at the real
            // tab and yields "card"; the second stops at the backslash, adds a tab and goes on in
            // the same value. A line that ends in a tab gives a last empty value.
            value.append(line, i, stop == std::string_view::npos ? std::string_view::npos : stop - i);
            if (stop == std::string_view::npos)
                return true;
            i = stop + 1;
            if (line[stop] == '\t')
                break;
            // A backslash as the last character has nothing to escape, and reading on would pass
            // the end of the line.
            if (i == line.size())
                return false;
            switch (line[i++]) {
            case '\\': value += '\\'; break;
            case 't': value += '\t'; break;
            case 'n': value += '\n'; break;
            case 'r': value += '\r'; break;
            default: return false;
            }
        }
    }
}

// Takes the bytes as unsigned, so the result does not depend on whether plain char is signed; the
// multiplication wraps modulo 2^64.
std::uint64_t Checksum(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// Sixteen digits padded with zeros, plus the terminator. ReadChanges compares the text itself, so
// width and lower case are part of the file format.
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The whole text must be digits: "12x", an empty text and a number too large for size_t all give
// none.
std::optional<std::size_t> Number(std::string_view text) {
    std::size_t n = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return n;
}

[[noreturn]] void Damaged(const std::string& path, std::size_t line, const std::string& why) {
    throw platform::Exception("Cannot read the sync state '" + path + "': line " + std::to_string(line) + ": " +
                              why);
}

// The lines of a file, one at a time, with their numbers.
class Lines {
public:
    // Keeps only a view, so the text must outlive this object and the lines it hands out.
    explicit Lines(std::string_view text) : text_(text) {}
    // False at the end, or when the last line has no line end (which `line` then holds).
    bool Next(std::string_view& line) {
        // Leaves `line` and the number as they were, so at the end Number() is still that of the
        // last line read.
        if (pos_ >= text_.size())
            return false;
        ++number_;
        const std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) {
            line = text_.substr(pos_);
            pos_ = text_.size();
            cut_ = true;
            return false;
        }
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }
    std::size_t Pos() const { return pos_; }
    // `number` is that of the line before `pos`, since Next counts up before it returns a line.
    void Rewind(std::size_t pos, std::size_t number) {
        pos_ = pos;
        number_ = number;
        cut_ = false;
    }
    std::size_t Number() const { return number_; }
    bool Cut() const { return cut_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t number_ = 0;
    bool cut_ = false;
};

// The four are the kind, href, ETag and UID.
constexpr std::size_t kCardValues = 4 + exchange::kFieldCount; // before version 3, which adds the text

// The number of values of a card record in a file of the version whose heading is `magic`.
std::size_t CardValues(std::string_view magic) {
    return magic == kMagic3 ? kCardValues + 1 : kCardValues;
}

// A card record of `count` values.
void ReadCard(std::vector<std::string>& values, std::size_t count, SyncedCard& card) {
    // Moves the texts out of `values`; the next SplitLine refills them. The caller has already
    // checked `count` against the file's version.
    card.href = std::move(values[1]);
    card.etag = std::move(values[2]);
    card.uid = std::move(values[3]);
    for (std::size_t f = 0; f < exchange::kFieldCount; ++f)
        card.base.fields[f] = std::move(values[4 + f]);
    card.text = count > kCardValues ? std::move(values[kCardValues]) : std::string();
}

// The blocks of changes after the whole state: each one verified, then applied. A last block without its
// complete commit record is what a crash left of an append, and is not part of the state.
void ReadChanges(const std::string& path, std::string_view text, Lines& lines, SyncStateFile& file,
                 std::size_t cardValues) {
    std::vector<std::string> values;
    std::size_t count = 0;
    // Moves forward only after a block has been applied in full, so on every break below it stays
    // at the start of the cut block, where the next append will write.
    file.end = lines.Pos();
    while (file.end < text.size()) {
        const std::size_t blockStart = lines.Pos(), firstLine = lines.Number();
        std::string_view line;
        bool committed = false;
        while (lines.Next(line))
            if (line.starts_with(kCommit)) {
                committed = true;
                break;
            }
        if (!committed)
            break; // cut off inside its block
        const std::size_t tab = line.rfind('\t');
        // Pos() is already past the line break, hence the 1 taken off besides the line's length.
        const std::size_t commitStart = lines.Pos() - line.size() - 1;
        // The checksum covers the block's records and the commit record up to and including its
        // last tab. With a 7-byte record followed by a 27-byte commit line whose last tab is at
        // 10, commitStart is 7 bytes into the block and 7 + 10 + 1 = 18 bytes are checked.
        const std::string_view checked = text.substr(blockStart, commitStart - blockStart + tab + 1);
        if (line.substr(tab + 1) != Hex(Checksum(checked))) {
            // Only the last block can be an append cut short; a mismatch with more text after it
            // is damage and must not be dropped silently.
            if (lines.Pos() == text.size())
                break; // the commit record itself written in part
            Damaged(path, lines.Number(), "a block of changes does not match its checksum");
        }
        if (!SplitLine(line, values, count) || count != 4)
            Damaged(path, lines.Number(), "a bad commit record");
        // Taken out before the replay below, which reuses `values` for each record.
        std::string token = std::move(values[1]);
        const std::optional<std::size_t> changes = Number(values[2]);
        const std::size_t commitLine = lines.Number();
        // Second pass over the same block: nothing is applied until the checksum of all of it has
        // matched.
        lines.Rewind(blockStart, firstLine);
        std::size_t seen = 0;
        // The call that ends this loop has read the commit line, so Pos() then stands at the start
        // of the next block.
        while (lines.Next(line) && lines.Number() < commitLine) {
            if (!SplitLine(line, values, count))
                Damaged(path, lines.Number(), "a bad escape");
            if (values[0] == "card" && count == cardValues) {
                    SyncedCard card;
                ReadCard(values, count, card);
                file.cards.Put(std::move(card));
            } else if (values[0] == "gone" && count == 2) {
                file.cards.Remove(values[1]);
            } else {
                Damaged(path, lines.Number(), "an unknown record");
            }
            ++seen;
        }
        // Comes after the changes were applied, which does no harm: Damaged throws, and the
        // half-made state is never returned.
        if (!changes || *changes != seen)
            Damaged(path, commitLine, "the count of changes does not match");
        file.syncToken = std::move(token);
        file.changeLines += seen;
        file.end = lines.Pos();
    }
}

// The whole state as the file holds it.
template <typename Cards> std::string WholeState(const std::string& addressBook, const std::string& syncToken,
                                                  const Cards& cards, std::size_t count) {
    // `cards` is a function that calls its argument once for each card, so both a plain vector and
    // a StateCards can be written. `count` must equal the number of those calls, or ReadSyncState
    // rejects the file.
    std::string out(kMagic3);
    out += "\nbook";
    AppendValue(out, addressBook);
    AppendValue(out, syncToken);
    out += '\n';
    cards([&](const SyncedCard& card) { AppendCard(out, card); });
    out += "end\t" + std::to_string(count) + "\n";
    return out;
}

void ReplaceWith(const std::string& path, const std::string& text) {
    platform::ReplacingFile file(path);
    file.Write(text.data(), text.size());
    file.Commit();
}

} // namespace

// A dot counts as the start of an extension only after the last slash: "a.b/Data" becomes
// "a.b/Data.sync", not "a.sync".
std::string SyncStatePath(const std::string& dataFile) {
    const std::size_t slash = dataFile.find_last_of("\\/");
    const std::size_t dot = dataFile.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return dataFile.substr(0, dot) + ".sync";
    return dataFile + ".sync";
}

// Multiplying before each XOR makes the order of the fields count, so two contacts with the same
// values in swapped fields normally differ. Equal hashes do not prove equal values; WithBase
// compares them too.
std::size_t HashOfValues(const exchange::Contact& contact) {
    std::size_t h = 0;
    for (const std::string& v : contact.fields)
        h = h * 1000003u ^ std::hash<std::string>{}(v);
    return h;
}

// Goes through Put, so of two cards with the same href the later one stays, in the place of the
// first.
StateCards::StateCards(std::vector<SyncedCard> cards) {
    slots_.reserve(cards.size());
    slotOfHref_.reserve(cards.size());
    for (SyncedCard& card : cards)
        Put(std::move(card));
}

// The href map keeps the entries of removed cards, so the slot must be tested as well. The pointer
// leads into slots_ and does not outlast a Put that makes the vector grow, nor Compact.
const SyncedCard* StateCards::Find(const std::string& href) const {
    const auto it = slotOfHref_.find(href);
    return it != slotOfHref_.end() && slots_[it->second] ? &*slots_[it->second] : nullptr;
}

// Builds the index once; until then Put and Remove skip the hashing, so a state never searched by
// values does not pay for it.
void StateCards::IndexValues() const {
    if (baseIndexed_)
        return;
    slotsOfBase_.reserve(count_);
    for (std::size_t slot = 0; slot < slots_.size(); ++slot)
        IndexBase(slot);
    baseIndexed_ = true;
}

std::vector<const SyncedCard*> StateCards::WithBase(const exchange::Contact& base) const {
    IndexValues();
    std::vector<const SyncedCard*> found;
    const auto [from, to] = slotsOfBase_.equal_range(HashOfValues(base));
    // The slot is read without a test for empty: Remove takes a card out of the index before it
    // empties the slot.
    for (auto it = from; it != to; ++it)
        if (slots_[it->second]->base == base)
            found.push_back(&*slots_[it->second]);
    return found;
}

void StateCards::Put(SyncedCard card) {
    // The href is copied as the key before the card is moved below. A known href gives its old
    // slot, even one emptied by Remove; a new one gets the next number, and the slot is added to
    // match.
    const auto [it, added] = slotOfHref_.try_emplace(card.href, slots_.size());
    if (added)
        slots_.emplace_back();
    std::optional<SyncedCard>& slot = slots_[it->second];
    // Must come before the new card is stored, because the index entry is found by the hash of the
    // old values.
    UnindexBase(it->second);
    count_ += slot ? 0 : 1;
    slot = std::move(card);
    if (baseIndexed_)
        IndexBase(it->second);
}

// An unknown href, or one removed already, changes nothing. The href map entry stays, so that a
// later Put returns the card to its place.
void StateCards::Remove(const std::string& href) {
    const auto it = slotOfHref_.find(href);
    if (it == slotOfHref_.end() || !slots_[it->second])
        return;
    UnindexBase(it->second);
    slots_[it->second].reset();
    --count_;
}

std::vector<SyncedCard> StateCards::Cards() const {
    std::vector<SyncedCard> cards;
    cards.reserve(count_);
    ForEach([&](const SyncedCard& card) { cards.push_back(card); });
    return cards;
}

void StateCards::Compact() {
    if (count_ == slots_.size())
        return;
    // The reset below clears the flag too. Put then adds without indexing, and the index is built
    // once at the end, only if there was one.
    const bool indexed = baseIndexed_;
    std::vector<std::optional<SyncedCard>> slots = std::move(slots_);
    *this = StateCards();
    slots_.reserve(slots.size());
    // Visits the old slots in order, so the cards keep their order and only the gaps and the hrefs
    // of removed cards disappear.
    for (std::optional<SyncedCard>& slot : slots)
        if (slot)
            Put(std::move(*slot));
    if (indexed)
        IndexValues();
}

void StateCards::IndexBase(std::size_t slot) const {
    if (slots_[slot])
        slotsOfBase_.emplace(HashOfValues(slots_[slot]->base), slot);
}

void StateCards::UnindexBase(std::size_t slot) {
    if (!baseIndexed_ || !slots_[slot])
        return;
    const auto [from, to] = slotsOfBase_.equal_range(HashOfValues(slots_[slot]->base));
    // Several slots can share a hash, so the entry to erase is chosen by its slot number.
    for (auto it = from; it != to; ++it)
        if (it->second == slot) {
            slotsOfBase_.erase(it);
            return;
        }
}

// A file that does not exist gives end 0 and not appendable, which makes the first
// RecordSyncChanges write the file whole even with no changes.
SyncStateFile ReadSyncState(const std::string& path) {
    SyncStateFile file;
    if (!platform::FileExists(path))
        return file;
    const platform::FileBytes bytes = platform::ReadWholeFile(path);
    const std::string_view text(bytes.data.get(), bytes.size);
    Lines lines(text);
    std::string_view line;
    if (!lines.Next(line) || (line != kMagic1 && line != kMagic2 && line != kMagic3))
        Damaged(path, 1, "not a sync state of this program");
    const bool journal = line != kMagic1;
    const bool current = line == kMagic3;
    const std::size_t cardValues = CardValues(line);
    std::vector<SyncedCard> cards;
    // The number of line breaks is an upper bound for the cards, so the vector does not have to
    // grow.
    cards.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    std::vector<std::string> values;
    std::size_t count = 0;
    bool ended = false;
    while (!ended && lines.Next(line)) {
        if (!SplitLine(line, values, count))
            Damaged(path, lines.Number(), "a bad escape");
        const std::string& kind = values[0];
        if (kind == "book" && count == 3) {
            file.addressBook = std::move(values[1]);
            file.syncToken = std::move(values[2]);
        } else if (kind == "card" && count == cardValues) {
            ReadCard(values, count, cards.emplace_back());
        } else if (kind == "end" && count == 2) {
            // A count that is no number compares as unequal too, so it is reported as damage in
            // the same way.
            if (Number(values[1]) != cards.size())
                Damaged(path, lines.Number(), "the card count does not match");
            ended = true;
        } else {
            Damaged(path, lines.Number(), "an unknown record");
        }
    }
    // Unlike a cut block of changes, a cut whole state is an error: it is written by replacing the
    // file, not by appending.
    if (lines.Cut())
        Damaged(path, lines.Number(), "the file ends inside a line");
    if (!ended)
        Damaged(path, lines.Number(), "the file is incomplete");
    file.cards = StateCards(std::move(cards));
    if (!journal) {
        if (lines.Pos() != text.size())
            Damaged(path, lines.Number() + 1, "text after the end");
        file.end = text.size();
        return file;
    }
    ReadChanges(path, text, lines, file, cardValues);
    file.appendable = current; // an older version's file is written whole at the next change
    return file;
}

SyncState LoadSyncState(const std::string& path) {
    return ReadSyncState(path).State();
}

void SaveSyncState(const std::string& path, const SyncState& state) {
    const auto cards = [&](const auto& visit) {
        for (const SyncedCard& card : state.cards)
            visit(card);
    };
    ReplaceWith(path, WholeState(state.addressBook, state.syncToken, cards, state.cards.size()));
}

// `changes` has no address book: the whole form takes it from `file`, and an appended block does
// not hold it.
void RecordSyncChanges(const std::string& path, SyncStateFile& file, const SyncChanges& changes) {
    const std::size_t lines = changes.cards.size() + changes.gone.size();
    if (lines == 0 && changes.syncToken == file.syncToken && file.end > 0)
        return; // the file holds this state already
    // Removals come first here and in the block below, so a replay gives the same cards as memory
    // does; an href in both lists ends up present.
    for (const std::string& href : changes.gone)
        file.cards.Remove(href);
    for (const SyncedCard& card : changes.cards)
        file.cards.Put(card);
    file.syncToken = changes.syncToken;
    // Written whole again once the changes would be a quarter of the cards: reading stays in proportion to them.
    if (!file.appendable || file.changeLines + lines > file.cards.size() / 4 + 64) {
        file.cards.Compact();
        const auto cards = [&](const auto& visit) { file.cards.ForEach(visit); };
        const std::string whole = WholeState(file.addressBook, file.syncToken, cards, file.cards.size());
        ReplaceWith(path, whole);
        file.appendable = true;
        // The next block goes right after the "end" record just written.
        file.end = whole.size();
        file.changeLines = 0;
        return;
    }
    std::string block;
    for (const std::string& href : changes.gone) {
        block += "gone";
        AppendValue(block, href);
        block += '\n';
    }
    for (const SyncedCard& card : changes.cards)
        AppendCard(block, card);
    // Without its tab, as AppendValue puts one before the token.
    block += kCommit.substr(0, kCommit.size() - 1);
    AppendValue(block, changes.syncToken);
    block += '\t' + std::to_string(lines) + '\t';
    // The right side is worked out before anything is added, so the checksum covers the block up
    // to the tab, just as ReadChanges checks it.
    block += Hex(Checksum(block)) + '\n';
    // Writes from the last complete record on, so whatever a cut append left there does not stay
    // in front of the new block.
    platform::ReplaceTail(path, file.end, block.data(), block.size());
    file.end += block.size();
    file.changeLines += lines;
}

} // namespace carddav
