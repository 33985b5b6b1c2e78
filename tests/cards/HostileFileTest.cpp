// Files made by hand to break the reader. Every one must end in an EExeError or a clean "not
// found", never in a crash, a hang or a read outside the file (the sanitizer build checks that).
#include "directory/cards/ExeImage.h"
#include "directory/cards/MenuResource.h"
#include "directory/cards/ResourceItem.h"
#include "directory/cards/ResourceList.h"
#include "directory/cards/VCGResource.h"
#include "tests/cards/HandMadePe.h"
#include "tests/support/ResourceWalk.h"
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>

namespace {

// What the card import would see: the string for 14001, or the error's message.
std::string CardString(const std::vector<std::uint8_t>& file, std::int32_t id = 14001) {
    // The temporary file has to outlive the card that reads it, so it is declared first and
    // removed last.
    const TempFile temp(file);
    try {
        // The constructor and GetString share one try because a damaged file may be refused at
        // either step. A string that is missing or empty gives "found: " with nothing after it,
        // which the tests below use as the clean "not found".
        TVCGResource card(temp.Path());
        return "found: " + card.GetString(id);
    } catch (const EExeError& error) {
        return "error: " + error.Message();
    }
}

// Unlike CardString this has no handler: ResourceWalk keeps its own count of errors, and an
// exception that still escapes fails the calling test.
ResourceWalk WalkOf(const std::vector<std::uint8_t>& file) {
    const TempFile temp(file);
    TExeImage image(temp.Path());
    ResourceWalk walk;
    walk.Walk(image.ResourceRoot());
    return walk;
}

// Type 6 at the root, a directory of names at 0x18 and one of languages at 0x30, leading to a
// string block that carries "card" as 14001; the tests below bend one link of it.
ByteImage WellFormed() {
    return OneBlockSection({u"", u"card"});
}

TEST(HostileFile, TheWellFormedOriginalReads) {
    EXPECT_EQ(CardString(HandMadePe(WellFormed())), "found: card");
    const ResourceWalk walk = WalkOf(HandMadePe(WellFormed()));
    // The two items are the type and its block 876. The language level adds none, because the
    // block is already a leaf at the name level.
    EXPECT_EQ(walk.items, 2u);
    EXPECT_EQ(walk.errors, 0u);
}

TEST(HostileFile, DirectoriesPointingBackEndTheWalkAtTheLanguageLevel) {
    struct Case {
        const char* what;
        std::size_t directory;
        std::uint32_t target;
    };
    const Case cases[] = {
        {"type pointing at the root", 0x00, kSubDirectory | 0x00},
        {"name pointing at itself", 0x18, kSubDirectory | 0x18},
        {"name pointing back up at the root", 0x18, kSubDirectory | 0x00},
        {"language pointing at itself", 0x30, kSubDirectory | 0x30},
        {"language pointing at the names", 0x30, kSubDirectory | 0x18},
    };
    for (const Case& c : cases) {
        ByteImage section = WellFormed();
        // A directory is a 16-byte header followed by 8-byte entries, and the target is the second
        // half of an entry. For the names at 0x18 this writes to 0x18 + 16 + 4 = 0x2C.
        section.U32(c.directory + 16 + 4, c.target);
        const auto file = HandMadePe(section);
        EXPECT_EQ(CardString(file), "found: ") << c.what;
        const ResourceWalk walk = WalkOf(file);
        // A tree has three levels (type, name, language), so one entry per level gives at most
        // three items however the links loop.
        EXPECT_LE(walk.items, 3u) << c.what;
    }
}

TEST(HostileFile, AChainOfThousandsOfDirectoriesIsNotFollowedDown) {
    ByteImage section;
    const std::size_t depth = 5000;
    // Each directory takes 24 bytes (16 for the header, 8 for its one entry) and leads to the next
    // one, so directory 1 at 24 points to directory 2 at 48. No link repeats, so remembering
    // visited directories would not end this walk; only a limit on the levels does.
    for (std::size_t i = 0; i < depth; ++i) {
        section.Directory(24 * i, 0, 1);
        section.Entry(24 * i, 0, 6, kSubDirectory | static_cast<std::uint32_t>(24 * (i + 1)));
    }
    section.Directory(24 * depth, 0, 1);
    // The chain ends in a proper leaf, so a reader that did follow it all the way would find data
    // there and not an error.
    section.Entry(24 * depth, 0, 0, static_cast<std::uint32_t>(24 * depth + 24));
    section.DataEntry(24 * depth + 24, kSectionAddress, 16);
    const auto file = HandMadePe(section);
    EXPECT_EQ(CardString(file), "found: ");
    EXPECT_LE(WalkOf(file).items, 3u);
}

TEST(HostileFile, ThousandsOfEntriesSharingOneChildAreRefused) {
    ByteImage section;
    const std::uint32_t wide = 2000;
    // The three directories lie one behind the other, each 16 + 8 * 2000 = 16016 bytes long, so
    // the names start at 16016, the languages at 32032 and the data entry at 48048. A file of
    // about 48 KB thus describes 2000 * 2000 * 2000 = 8 billion paths.
    const std::size_t names = 16 + 8 * wide, languages = 2 * names, data = 3 * names;
    section.Directory(0, 0, wide);
    section.Directory(names, 0, wide);
    section.Directory(languages, 0, wide);
    for (std::uint32_t i = 0; i < wide; ++i) {
        section.Entry(0, i, 6, kSubDirectory | static_cast<std::uint32_t>(names));
        // With every name being 876, each one is a candidate for 14001. The strings are all empty,
        // so no match could end the search early.
        section.Entry(names, i, 876, kSubDirectory | static_cast<std::uint32_t>(languages));
        section.Entry(languages, i, 0, static_cast<std::uint32_t>(data));
    }
    section.DataEntry(data, kSectionAddress + static_cast<std::uint32_t>(data + 16), 32);
    section.Grow(data + 16 + 32); // a block of 16 empty strings
    EXPECT_EQ(CardString(HandMadePe(section)), "error: The resource directory holds too many entries");
}

TEST(HostileFile, EntryCountsOf0xFFFF) {
    ByteImage cut;
    // The two counts add up to 131,070 entries, which would need over 1 MB behind a header that
    // has nothing after it. The bounds check has to refuse this before an entry is read.
    cut.Directory(0, 0xFFFF, 0xFFFF);
    EXPECT_EQ(CardString(HandMadePe(cut)), "error: A resource directory lies outside the file");

    // Entries that are all there, each a type leading back to the root.
    ByteImage full;
    // Here the 65,535 entries really take up 524,280 bytes, so the bounds check passes and the
    // limit on the number of entries has to stop the reader.
    full.Directory(0, 0, 0xFFFF);
    for (std::size_t i = 0; i < 0xFFFF; ++i)
        full.Entry(0, i, 6, kSubDirectory);
    EXPECT_EQ(CardString(HandMadePe(full)), "error: The resource directory holds too many entries");
}

TEST(HostileFile, DataOutsideTheFileIsRefused) {
    struct Case {
        const char* what;
        std::uint32_t address;
        std::uint32_t size;
    };
    const Case cases[] = {
        {"address before the section, so that it wraps", 0x10, 64},
        {"address that wraps past 4 GiB", 0xFFFFFFF0u, 64},
        {"address past the end of the file", kSectionAddress + 0x100000, 64},
        {"size of 4 GiB", kSectionAddress + 0x58, 0xFFFFFFFFu},
        {"size running past the end", kSectionAddress + 0x58, 0x10000},
    };
    for (const Case& c : cases) {
        ByteImage section = WellFormed();
        // The data entry at 0x48 is replaced while the block stays at 0x58. Address and size have
        // to be checked without 32-bit wrapping: 0xFFFFFFF0 + 64 comes out as 0x30, which would
        // look like a small, valid end.
        section.DataEntry(0x48, c.address, c.size);
        EXPECT_EQ(CardString(HandMadePe(section)), "error: Resource data lies outside the file") << c.what;
    }
    ByteImage section = WellFormed();
    // This bends the link to the data entry and not the data entry itself. The high bit is clear,
    // so 0x7FFFFFF0 is taken as the offset of a leaf, and the message differs from the one for bad
    // data.
    section.U32(0x30 + 16 + 4, 0x7FFFFFF0u);
    EXPECT_EQ(CardString(HandMadePe(section)), "error: A resource data entry lies outside the file");
}

TEST(HostileFile, AStringLengthPastTheEndIsRefused) {
    ByteImage section = WellFormed();
    // String 0 is empty and takes only its 2-byte length, so the length of string 1 is at 0x58 +
    // 2. The new value claims 65,535 characters, or 131,070 bytes.
    section.U16(0x58 + 2, 0xFFFF); // string 1's length
    EXPECT_EQ(CardString(HandMadePe(section)), "error: A string runs past the end of its string table block");
    // Strings before the damaged one still read.
    EXPECT_EQ(CardString(HandMadePe(section), 14000), "found: ");
}

TEST(HostileFile, AFileCutInsideTheResourceSectionNeverReadsPastItsEnd) {
    std::ifstream in("fixtures/card.exe", std::ios::binary);
    const std::vector<std::uint8_t> whole{std::istreambuf_iterator<char>(in), {}};
    std::size_t section = 0;
    {
        TExeImage image("fixtures/card.exe");
        // The offset comes from the intact file, so the cuts below leave the headers whole and
        // damage only what follows them.
        section = static_cast<std::size_t>(image.LocateSection(".rsrc")->RawDataOffset);
    }
    // Without this a wrong offset would let the loop run zero times.
    ASSERT_LT(section, whole.size());
    std::size_t refused = 0;
    // A step of 7 shares no factor with the 2, 4 and 8 bytes of the fields, so the cuts fall at
    // every alignment and also in the middle of fields.
    for (std::size_t end = section; end < whole.size(); end += 7) {
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(end));
        const std::string result = CardString(cut);
        refused += result.starts_with("error: ");
        // The counts do not matter here; the walk only has to come to an end without an exception
        // or a bad read.
        WalkOf(cut);
    }
    // Not every cut must be refused, since one near the end may leave all that the import reads.
    // At least one refusal shows that the cuts reached something.
    EXPECT_GT(refused, 0u);
}

TEST(HostileFile, ANameRunningPastTheEndIsRefused) {
    // A named type, then type 6, sharing one directory of names.
    ByteImage section;
    // With two entries the root takes 16 + 2 * 8 = 32 bytes, so the next directory starts at 0x20.
    // Named entries are counted apart from numbered ones and come first.
    section.Directory(0x00, 1, 1);
    section.Entry(0x00, 0, kSubDirectory | 0x80, kSubDirectory | 0x20);
    section.Entry(0x00, 1, 6, kSubDirectory | 0x20);
    section.Directory(0x20, 0, 1);
    section.Entry(0x20, 0, 876, kSubDirectory | 0x38);
    section.Directory(0x38, 0, 1);
    section.Entry(0x38, 0, 0, 0x50);
    section.DataEntry(0x50, kSectionAddress + 0x60, 32);
    // 0x7FFF characters need 65,534 bytes from 0x82 on, while the section is grown only to 0x90.
    section.U16(0x80, 0x7FFF); // the name's length, far past the end
    section.Grow(0x90);
    const TempFile temp(HandMadePe(section));
    TExeImage image(temp.Path());
    TResourceList& root = image.ResourceRoot();
    // Counting the items must not read their names, otherwise the one bad name would make the
    // whole root unreadable.
    ASSERT_EQ(root.ItemCount(), 2);
    try {
        root.ItemAt(0).DisplayText();
        FAIL() << "a name past the end was read";
    } catch (const EExeError& error) {
        EXPECT_EQ(error.Message(), "A resource name lies outside the file");
    }
    // The refused name leaves the list usable, and its neighbour still reads.
    EXPECT_EQ(root.ItemAt(1).DisplayText(), "String");
}

TEST(HostileFile, AnUnpairedSurrogateBecomesTheReplacementCharacter) {
    // 0xD800 is the first half of a pair and z is no second half, so only the half is replaced and
    // z is kept. The escape ends at z because z is no hex digit; a letter from a to f there would
    // become part of the number.
    EXPECT_EQ(CardString(HandMadePe(OneBlockSection({u"", u"a\xD800z"}))), "found: a\uFFFDz");
}

TEST(HostileFile, ASectionCountPastTheTableIsRefusedOnlyWhenReached) {
    auto file = HandMadePe(WellFormed());
    ByteImage patch;
    patch.bytes = file;
    // The PE header starts at 0x40, and its section count follows the 4-byte signature and the
    // 2-byte machine field.
    patch.U16(0x40 + 6, 0xFFFF);
    const TempFile temp(patch.bytes);
    TExeImage image(temp.Path());
    // The search stops at the first match, so the real section is found before the false count
    // matters. A name that is not there drives the search on past the end of the table.
    EXPECT_TRUE(image.LocateSection(".rsrc"));
    EXPECT_THROW(image.LocateSection(".text"), EExeError);
}

TEST(HostileFile, TheSectionTableFollowsTheOptionalHeaderItsSizeGives) {
    // A reader that assumed one fixed size for the optional header would look for the section
    // table in the wrong place when the size is 240.
    EXPECT_EQ(CardString(HandMadePe(WellFormed(), ".rsrc", 240)), "found: card");
}

TEST(HostileFile, EmptyDirectoriesAndDirectLeavesHoldNothing) {
    ByteImage empty = WellFormed();
    // Only the counts become zero; the old entry's bytes stay behind the header and must not be
    // read as an entry.
    empty.Directory(0x30, 0, 0);
    EXPECT_EQ(CardString(HandMadePe(empty)), "found: ");

    // A type whose entry leads straight to data is a leaf, not a directory to read.
    ByteImage direct = WellFormed();
    // Without kSubDirectory the target 0x48 is a data entry, so the walk counts the type alone,
    // one item where the well-formed file gives two.
    direct.Entry(0, 0, 6, 0x48);
    EXPECT_EQ(WalkOf(HandMadePe(direct)).items, 1u);
}

// Groups: the section holds type 3 (held aside) and type 14 with one group.
ByteImage GroupSection(std::uint16_t count, bool withImages) {
    ByteImage s;
    // Type 14 is entry 0 in both variants, and type 3 never shows in the root list, so
    // GroupListing can rely on ItemAt(0).
    s.Directory(0x000, 0, withImages ? 2 : 1);
    s.Entry(0x000, 0, 14, kSubDirectory | 0x40);
    if (withImages)
        s.Entry(0x000, 1, 3, kSubDirectory | 0x80);
    s.Directory(0x40, 0, 1);
    s.Entry(0x40, 0, 100, kSubDirectory | 0x58);
    s.Directory(0x58, 0, 1);
    s.Entry(0x58, 0, 0, 0x70);
    // The group's data is a 6-byte header and one 14-byte image record, 20 bytes in all, whatever
    // count is written into it below.
    s.DataEntry(0x70, kSectionAddress + 0x100, 6 + 14);
    s.Directory(0x80, 0, 1);
    s.Entry(0x80, 0, 1, kSubDirectory | 0x98);
    s.Directory(0x98, 0, 1);
    s.Entry(0x98, 0, 0, 0xB0);
    s.DataEntry(0xB0, kSectionAddress + 0x140, 40);
    // The count is the last field of the header, at + 4. The record's last field, at + 12, is the
    // number of its image and matches name 1 below type 3.
    s.U16(0x100 + 4, count);
    s.U16(0x100 + 6 + 12, 1);
    s.Grow(0x180);
    return s;
}

std::string GroupListing(const ByteImage& section) {
    const TempFile temp(HandMadePe(section));
    TExeImage image(temp.Path());
    try {
        // The path goes from type 14 to group 100 to the images. It stays inside the try because a
        // bad group is reported only when its list is made.
        TResourceList& group = image.ResourceRoot().ItemAt(0).SubList().ItemAt(0).SubList();
        std::string listing;
        for (int i = 0; i < group.ItemCount(); ++i)
            listing += "[" + group.ItemAt(i).DisplayText() + "]";
        return listing;
    } catch (const EExeError& error) {
        return error.Message();
    }
}

TEST(HostileFile, IconGroups) {
    // The record's size and colour fields are left at zero, hence the zeros in the text.
    EXPECT_EQ(GroupListing(GroupSection(1, true)), "[0 X 0 0 Colors]");
    EXPECT_EQ(GroupListing(GroupSection(1, false)), "") << "no images held aside";
    // 65,535 records would need 6 + 65,535 * 14 = 917,496 bytes, and the data entry gives 20.
    EXPECT_EQ(GroupListing(GroupSection(0xFFFF, true)),
              "An icon or cursor group runs past the end of its data");

    ByteImage notAList = GroupSection(1, true);
    // Image 1 now leads straight to its data entry, with no directory of languages between.
    notAList.Entry(0x80, 0, 1, 0xB0);
    EXPECT_EQ(GroupListing(notAList), "ResourceItem is not a list");
}

// A menu (type 4, name 1, language 0) whose template starts at 0x60.
ByteImage MenuSection(const ByteImage& menu) {
    ByteImage s;
    s.Directory(0x00, 0, 1);
    s.Entry(0x00, 0, 4, kSubDirectory | 0x18);
    s.Directory(0x18, 0, 1);
    s.Entry(0x18, 0, 1, kSubDirectory | 0x30);
    s.Directory(0x30, 0, 1);
    s.Entry(0x30, 0, 0, 0x48);
    s.DataEntry(0x48, kSectionAddress + 0x60, static_cast<std::uint32_t>(menu.bytes.size()));
    // The data entry ends at 0x58. Without the 8 bytes of padding the template would be appended
    // there, and the address 0x60 would point into its middle.
    s.Grow(0x60);
    s.bytes.insert(s.bytes.end(), menu.bytes.begin(), menu.bytes.end());
    return s;
}

// depth popups, each inside the one before, around one item that ends every level.
ByteImage NestedMenu(std::size_t depth) {
    // The items follow a 4-byte template header.
    ByteImage menu(4);
    for (std::size_t i = 0; i < depth; ++i) {
        const std::size_t at = menu.bytes.size();
        // A popup has no number, so its text comes right after the flags and it takes 6 bytes. The
        // closing item carries the number 7 between flags and text and takes 8.
        menu.U16(at, 0x0010 | 0x0080); // a popup, the last of its level
        menu.U16(at + 2, 'P');
        menu.U16(at + 4, 0);
    }
    const std::size_t at = menu.bytes.size();
    menu.U16(at, 0x0080);
    menu.U16(at + 2, 7);
    menu.U16(at + 4, 'x');
    menu.U16(at + 6, 0);
    return menu;
}

std::string MenuListing(std::size_t depth) {
    const TempFile temp(HandMadePe(MenuSection(NestedMenu(depth))));
    TExeImage image(temp.Path());
    try {
        auto& menu = dynamic_cast<TMenuResource&>(image.ResourceRoot().ItemAt(0).SubList().ItemAt(0));
        const std::vector<std::string> lines = menu.ToTextList();
        return std::to_string(lines.size()) + " lines, the deepest: " + lines[depth * 2];
    } catch (const EExeError& error) {
        return error.Message();
    }
}

TEST(HostileFile, MenusNestOnlySoDeep) {
    EXPECT_EQ(MenuListing(3), "10 lines, the deepest:       MENUITEM \"x\", 7");
    // 64 is the deepest level accepted: 3 * 64 + 1 = 193 lines. One level more is refused.
    EXPECT_EQ(MenuListing(64).substr(0, 9), "193 lines");
    EXPECT_EQ(MenuListing(65), "The menu nests deeper than 64 levels");
    // A 144 KB menu whose listing would take gigabytes.
    EXPECT_EQ(MenuListing(24000), "The menu nests deeper than 64 levels");
}

// Thousands of names below type 10 that all point at one name of 65,535 characters, each leading
// to the same data.
ByteImage SharedNameSection(std::uint32_t names) {
    ByteImage s;
    // The parts follow each other: the names at 0x18, one directory of languages, one data entry,
    // then the name. For 12000 names the offsets are 96040, 96064 and 96080.
    const std::size_t languages = 0x18 + 16 + 8 * names, data = languages + 24, name = data + 16;
    s.Directory(0x00, 0, 1);
    s.Entry(0x00, 0, 10, kSubDirectory | 0x18);
    s.Directory(0x18, names, 0);
    for (std::uint32_t i = 0; i < names; ++i)
        s.Entry(0x18, i, kSubDirectory | static_cast<std::uint32_t>(name),
                kSubDirectory | static_cast<std::uint32_t>(languages));
    s.Directory(languages, 0, 1);
    s.Entry(languages, 0, 0, static_cast<std::uint32_t>(data));
    s.DataEntry(data, kSectionAddress + static_cast<std::uint32_t>(name), 4);
    s.String(name, std::u16string(0xFFFF, u'n'));
    return s;
}

TEST(HostileFile, ASharedLongNameIsHandedOutOnlyUpToALimit) {
    const TempFile temp(HandMadePe(SharedNameSection(12000)));
    TExeImage image(temp.Path());
    TResourceList& names = image.ResourceRoot().ItemAt(0).SubList();
    // The count is available without reading any of the names, which together would be about 786
    // MB.
    ASSERT_EQ(names.ItemCount(), 12000);
    EXPECT_EQ(names.ItemAt(0).DisplayText(), std::string(0xFFFF, 'n'));
    // Item 0 was read above and has already used part of the limit, so the count starts at 1.
    std::size_t shown = 1;
    std::string refusal;
    for (int i = 1; i < names.ItemCount() && refusal.empty(); ++i) {
        try {
            names.ItemAt(i).DisplayText();
            ++shown;
        } catch (const EExeError& error) {
            refusal = error.Message();
        }
    }
    EXPECT_EQ(refusal, "The resources hold too much text");
    // Every name takes its full length from the limit although all share the same bytes in the
    // file, so the number handed out is the limit divided by 65,535, rounded down.
    EXPECT_EQ(shown, TExeImage::kMaxText / 0xFFFF);
}

// The card import asks every block for each of its strings: thousands of names sharing one block
// of long strings must not make it copy them thousands of times over.
TEST(HostileFile, ABlockOfLongStringsSharedByThousandsOfNamesEndsTheImport) {
    ByteImage s;
    const std::uint32_t names = 30000;
    const std::size_t languages = 0x18 + 16 + 8 * names, data = languages + 24, block = data + 16;
    s.Directory(0x00, 0, 1);
    s.Entry(0x00, 0, 6, kSubDirectory | 0x18);
    s.Directory(0x18, 0, names);
    for (std::uint32_t i = 0; i < names; ++i)
        s.Entry(0x18, i, 876, kSubDirectory | static_cast<std::uint32_t>(languages));
    s.Directory(languages, 0, 1);
    s.Entry(languages, 0, 0, static_cast<std::uint32_t>(data));
    std::size_t end = block;
    // String returns the offset just behind what it wrote, so the strings join up. Each takes 2 +
    // 131,070 bytes, which makes the block exactly 2 MiB; its size is known only after this loop,
    // so the data entry comes last.
    for (int i = 0; i < 16; ++i)
        end = s.String(end, std::u16string(0xFFFF, u'c'));
    s.DataEntry(data, kSectionAddress + static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(end - block));
    // String 1 of the block matches 14001 under every name, and 30000 copies of it would be almost
    // 2 billion characters. The error shows that the search goes on after a match and that the
    // text limit ends it.
    EXPECT_EQ(CardString(HandMadePe(s)), "error: The resources hold too much text");
}

} // namespace
