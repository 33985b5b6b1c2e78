#include "directory/cards/MenuResource.h"
#include "directory/cards/CheckedRead.h"
#include "directory/cards/ExeImage.h"
#include <array>

namespace {

constexpr std::uint16_t kGrayed = 0x0001;
constexpr std::uint16_t kInactive = 0x0002;
constexpr std::uint16_t kChecked = 0x0008;
constexpr std::uint16_t kPopup = 0x0010;
constexpr std::uint16_t kMenuBarBreak = 0x0020;
constexpr std::uint16_t kMenuBreak = 0x0040;
constexpr std::uint16_t kLastInLevel = 0x0080;
constexpr std::uint16_t kHelp = 0x4000;

struct FlagWord {
    std::uint16_t flag;
    const char* word;
};
constexpr std::array<FlagWord, 6> kFlagWords = {{{kChecked, "CHECKED"},
                                                 {kGrayed, "GRAYED"},
                                                 {kHelp, "HELP"},
                                                 {kInactive, "INACTIVE"},
                                                 {kMenuBarBreak, "MENUBARBREAK"},
                                                 {kMenuBreak, "MENUBREAK"}}};

constexpr const char* kMenuCut = "The menu runs past the end of its data";
// No real menu comes near this; each level indents every line below it.
constexpr std::size_t kMaxDepth = 64;

// The units of a zero-terminated UTF-16 text at position; moves position past the terminator.
checked::Bytes NextText(checked::Bytes menu, std::uint64_t& position) {
    const std::uint64_t start = position;
    while (checked::U16(menu, position, kMenuCut) != 0)
        position += 2;
    const checked::Bytes units = checked::Slice(menu, start, position - start, kMenuCut);
    position += 2;
    return units;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string FlagWords(std::uint16_t flags) {
    std::string words;
    for (const FlagWord& fw : kFlagWords)
        if (flags & fw.flag)
            words += std::string(", ") + fw.word;
    return words;
}

} // namespace

// The items lie one after the other; a popup's items follow it at once, and the last item of
// each level carries a flag. Nesting is followed with a stack, not recursion, and only so deep,
// so a hostile menu can exhaust neither the call stack nor memory with its indents.
std::vector<std::string> TMenuResource::ToTextList() {
    const checked::Bytes menu = Data();
    const std::uint16_t version = checked::U16(menu, 0, kMenuCut);
    if (version != 0)
        throw EExeError("Only standard menu templates can be listed");
    std::uint64_t position = 4 + checked::U16(menu, 2, kMenuCut);

    TExeImage& image = OwnerImage();
    std::vector<std::string> lines;
    std::vector<bool> popupWasLast; // per open popup: whether it ends the level that holds it
    auto add = [&](std::string line) {
        image.CountText(2 * popupWasLast.size() + line.size());
        lines.push_back(std::string(2 * popupWasLast.size(), ' ') + line);
    };
    auto text = [&] { return Quoted(image.TextOf(NextText(menu, position))); };
    for (;;) {
        const std::uint16_t flags = checked::U16(menu, position, kMenuCut);
        position += 2;
        if (flags & kPopup) {
            if (popupWasLast.size() == kMaxDepth)
                throw EExeError("The menu nests deeper than " + std::to_string(kMaxDepth) + " levels");
            add("POPUP " + text() + FlagWords(flags));
            add("BEGIN");
            popupWasLast.push_back((flags & kLastInLevel) != 0);
            continue;
        }
        const std::uint16_t id = checked::U16(menu, position, kMenuCut);
        position += 2;
        const checked::Bytes units = NextText(menu, position);
        if (id == 0 && units.empty() && (flags & ~kLastInLevel) == 0)
            add("MENUITEM SEPARATOR");
        else
            add("MENUITEM " + Quoted(image.TextOf(units)) + ", " + std::to_string(id) + FlagWords(flags));

        bool levelEnds = (flags & kLastInLevel) != 0;
        while (levelEnds) {
            if (popupWasLast.empty())
                return lines;
            levelEnds = popupWasLast.back();
            popupWasLast.pop_back();
            add("END");
        }
    }
}
