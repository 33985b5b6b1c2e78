/*
 * Reads two fixture executables and checks the resource tree built from them: the order and kind
 * of the items, which objects are shared, their texts and the files written back from them. The
 * tests go from the root list to a type, to its sub-list and, for icon and cursor groups, one
 * level further to the images. Lists and items are held by reference, so the image has to stay
 * alive as long as they are used. Single icon and cursor images are missing from the root and are
 * reached through their groups or through the image's own entries for them.
 */
#include "directory/cards/ExeImage.h"
#include "directory/cards/IconResources.h"
#include "directory/cards/MenuResource.h"
#include "directory/cards/ResourceItem.h"
#include "directory/cards/ResourceList.h"
#include "directory/cards/StringResource.h"
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

std::vector<std::string> Texts(TResourceList& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.ItemCount(); ++i)
        texts.push_back(list.ItemAt(i).DisplayText());
    return texts;
}

// Finds a type by its shown text, so the tests do not depend on its position. A missing type
// throws something other than EExeError, so it cannot pass for a refusal by the reader.
TResourceItem& RootItem(TExeImage& image, std::string_view text) {
    TResourceList& root = image.ResourceRoot();
    for (int i = 0; i < root.ItemCount(); ++i)
        if (root.ItemAt(i).DisplayText() == text)
            return root.ItemAt(i);
    throw std::runtime_error("no root item " + std::string(text));
}

std::string FileText(const std::string& path) {
    // Binary mode keeps line ends as they are, which the byte comparisons need. A file that cannot
    // be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Written(TResourceItem& item) {
    std::ostringstream out;
    item.WriteData(out);
    return out.str();
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    const std::string text = FileText(path);
    return {text.begin(), text.end()};
}

// The card fixture holds the types 1, 3, 6, 10, 12 and 14.
class CardTree : public ::testing::Test {
protected:
    // The framework makes a new fixture object for each test, so no test sees lists that another
    // one has already built.
    TExeImage image{"fixtures/card.exe"};
};

TEST_F(CardTree, RootListsTheTypesButHoldsTheSingleImagesAside) {
    TResourceList& root = image.ResourceRoot();
    // Asking twice must give the same list, because references taken from the first call are still
    // in use.
    EXPECT_EQ(&root, &image.ResourceRoot());
    // The types come in file order, 6, 10, 12 and 14; types 1 and 3 are the ones left out.
    EXPECT_EQ(Texts(root), (std::vector<std::string>{"String", "RCData", "Cursor", "Icon"}));
    ASSERT_NE(image.IconImagesEntry(), nullptr);
    ASSERT_NE(image.CursorImagesEntry(), nullptr);
    EXPECT_EQ(image.IconImagesEntry()->Identifier(), 3u);
    EXPECT_EQ(image.CursorImagesEntry()->Identifier(), 1u);
    EXPECT_THROW(root.ItemAt(4), std::out_of_range);
    EXPECT_THROW(root.ItemAt(-1), std::out_of_range);
}

TEST_F(CardTree, StringBlocksAreLeavesOfKindString) {
    TResourceItem& strings = RootItem(image, "String");
    ASSERT_TRUE(strings.HasSubList());
    EXPECT_EQ(strings.DataLength(), 0u);
    TResourceList& blocks = strings.SubList();
    EXPECT_EQ(&blocks, &strings.SubList());
    ASSERT_EQ(blocks.ItemCount(), 1);
    TResourceItem& block = blocks.ItemAt(0);
    EXPECT_EQ(block.DisplayText(), "876");
    EXPECT_FALSE(block.HasSubList());
    EXPECT_EQ(block.Kind(), TResourceType::rtString);
    EXPECT_NE(dynamic_cast<TStringResource*>(&block), nullptr);
    // Asking a leaf for its sub-list is an error and does not give an empty list, so callers have
    // to check HasSubList first.
    try {
        block.SubList();
        FAIL() << "a block made a sub-list";
    } catch (const EExeError& error) {
        EXPECT_EQ(error.Message(), "ResourceItem is not a list");
    }

    // The block's length covers its 16 strings exactly: walk them by their lengths.
    const std::uint8_t* data = block.DataPointer();
    ASSERT_NE(data, nullptr);
    std::uint32_t position = 0;
    // Each string is a 2-byte little-endian length in characters, then 2 bytes per character. An
    // empty one moves the position by 2, one of five characters by 12.
    for (int i = 0; i < 16; ++i)
        position += 2 + 2 * static_cast<std::uint32_t>(data[position] | data[position + 1] << 8);
    EXPECT_EQ(block.DataLength(), position);
    EXPECT_EQ(data[0] | data[1] << 8, 0) << "string 0 carries nothing";
}

TEST_F(CardTree, StringsAreFoundOnlyInTheirBlock) {
    TResourceItem& block = RootItem(image, "String").SubList().ItemAt(0);
    std::string text = "untouched";
    EXPECT_TRUE(block.StringById(14001, text));
    EXPECT_FALSE(text.empty());
    text = "untouched";
    EXPECT_TRUE(block.StringById(14014, text));
    // 14000 and 14015 belong to the block but are empty, and 13999 and 14016 lie just outside it.
    // 876 is the block's own number and no string's, and the extreme values would show an overflow
    // in the block arithmetic.
    for (std::int32_t id : {14000, 14015, 13999, 14016, 876, 1, 0, -1, INT32_MIN, INT32_MAX}) {
        text = "untouched";
        EXPECT_FALSE(block.StringById(id, text)) << id;
        // A failed search leaves the caller's text alone, so one variable can be passed from block
        // to block.
        EXPECT_EQ(text, "untouched") << id;
    }
    TResourceItem& rcdata = RootItem(image, "RCData").SubList().ItemAt(0);
    // An item that is no string block answers false and does not throw, so a caller may ask any
    // item.
    EXPECT_FALSE(rcdata.StringById(14001, text));
    EXPECT_EQ(text, "untouched");
}

TEST_F(CardTree, RcDataIsPlainData) {
    TResourceItem& data = RootItem(image, "RCData").SubList().ItemAt(0);
    EXPECT_EQ(data.DisplayText(), "5");
    EXPECT_EQ(data.Kind(), TResourceType::rtRCData);
    EXPECT_EQ(Written(data), std::string("\1\0\2\0\3\0", 6));
    EXPECT_EQ(data.DataLength(), 6u);
}

TEST_F(CardTree, IconGroupsListTheirImagesInGroupOrderAndShareThem) {
    TResourceList& groups = RootItem(image, "Icon").SubList();
    ASSERT_EQ(Texts(groups), (std::vector<std::string>{"100", "101"}));
    TResourceItem& first = groups.ItemAt(0);
    EXPECT_TRUE(first.HasSubList());
    EXPECT_EQ(first.DataLength(), 0u);
    EXPECT_NE(first.DataPointer(), nullptr) << "a group is a list over its data";

    TResourceList& images = first.SubList();
    ASSERT_EQ(images.ItemCount(), 2);
    // Image 2 comes before image 1: the order is the one in the group's data, not that of the
    // numbers.
    EXPECT_EQ(images.ItemAt(0).Identifier(), 2u);
    EXPECT_EQ(images.ItemAt(1).Identifier(), 1u);
    EXPECT_EQ(Texts(images), (std::vector<std::string>{"32 X 32 0 Colors", "16 X 16 16 Colors"}));
    EXPECT_EQ(images.ItemAt(0).Kind(), TResourceType::rtIconEntry);
    // The images still belong to the list held aside; the group only refers to them. That is why
    // the second group can give the very same object below.
    EXPECT_EQ(&images.ItemAt(0).OwnerList(), &image.IconImagesEntry()->SubList());

    TResourceList& second = groups.ItemAt(1).SubList();
    ASSERT_EQ(second.ItemCount(), 1);
    EXPECT_EQ(&second.ItemAt(0), &images.ItemAt(0)) << "one image, two groups, one item";
}

TEST_F(CardTree, AnImageWithoutGroupShowsItsNumber) {
    TResourceList& all = image.IconImagesEntry()->SubList();
    ASSERT_EQ(all.ItemCount(), 3);
    // Size and colours come from a group's record. No group names image 3, so only its number is
    // left to show.
    EXPECT_EQ(all.ItemAt(2).DisplayText(), "3");
    EXPECT_EQ(static_cast<TIconResEntry&>(all.ItemAt(2)).GroupEntry(), nullptr);
}

TEST_F(CardTree, AnIconImageIsWrittenAsAnIconFile) {
    TResourceItem& icon = RootItem(image, "Icon").SubList().ItemAt(0).SubList().ItemAt(1);
    const std::string file = Written(icon);
    // An icon file with one image starts with a 6-byte header and a 16-byte directory entry, 22
    // bytes in all.
    ASSERT_EQ(file.size(), 22u + icon.DataLength());
    // In order: type 1 and one image; 16 by 16 with 16 colours, 1 plane and 4 bits; 0x28 = 40
    // bytes of data, starting at 0x16 = 22. The group's record ends in an image number, which the
    // file replaces with this offset.
    const std::string header("\0\0\1\0\1\0"
                             "\x10\x10\x10\0\1\0\4\0"
                             "\x28\0\0\0"
                             "\x16\0\0\0",
                             22);
    EXPECT_EQ(file.substr(0, 22), header);
    EXPECT_EQ(0, std::memcmp(file.data() + 22, icon.DataPointer(), icon.DataLength()));
}

TEST_F(CardTree, CursorGroupsListTheirImagesAndWriteThemBackAsCursorFiles) {
    TResourceList& groups = RootItem(image, "Cursor").SubList();
    ASSERT_EQ(groups.ItemCount(), 1);
    EXPECT_EQ(groups.ItemAt(0).DisplayText(), "300");
    TResourceList& cursors = groups.ItemAt(0).SubList();
    ASSERT_EQ(cursors.ItemCount(), 1);
    TResourceItem& cursor = cursors.ItemAt(0);
    EXPECT_EQ(cursor.Kind(), TResourceType::rtCursorEntry);
    EXPECT_EQ(cursor.DisplayText(), "16 X 16 1 Bit(s)");
    // Comparing whole files covers the hotspot too: a cursor resource keeps it in front of the
    // image data, a cursor file in the directory entry.
    EXPECT_EQ(Written(cursor), FileText("fixtures/arrow.cur"));
}

TEST(AssortedTree, NamedTypesShowTheirNamesAndHoldPlainItems) {
    TExeImage image("fixtures/assorted.exe");
    TResourceList& root = image.ResourceRoot();
    EXPECT_EQ(Texts(root), (std::vector<std::string>{"TEXTS", "Bitmap", "Menu", "String"}));
    TResourceItem& texts = root.ItemAt(0);
    // The high bit says that the rest is the offset of a name and not a type number.
    EXPECT_NE(texts.Identifier() & 0x80000000u, 0u);
    TResourceList& items = texts.SubList();
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"GREETING", "7"}));
    for (int i = 0; i < items.ItemCount(); ++i) {
        TResourceItem& item = items.ItemAt(i);
        // typeid asks for the exact class, where a dynamic_cast would also accept a derived one.
        EXPECT_EQ(typeid(item), typeid(TResourceItem));
        // The kind is the low byte of the type's identifier. For a named type that byte is part of
        // an offset, so it says nothing about the content.
        EXPECT_EQ(static_cast<std::uint32_t>(item.Kind()), texts.Identifier() & 0xFF);
    }
    EXPECT_EQ(Written(items.ItemAt(0)), "hello");
}

TEST(AssortedTree, StringBlocksListTheirStrings) {
    TExeImage image("fixtures/assorted.exe");
    TResourceList& blocks = RootItem(image, "String").SubList();
    // Block n holds the strings from (n - 1) * 16 on, so these three start at 0, 14000 and 14016.
    ASSERT_EQ(Texts(blocks), (std::vector<std::string>{"1", "876", "877"}));
    auto lines = [&](int i) { return dynamic_cast<TStringResource&>(blocks.ItemAt(i)).ToTextList(); };
    // Empty strings are left out of the list, and each number is worked out from the block: 14000
    // + 14 gives 14014.
    EXPECT_EQ(lines(1), (std::vector<std::string>{"14000,  \"zero of 876\"", "14014,  \"fourteen\"",
                                                  "14015,  \"last of 876\""}));
    EXPECT_EQ(lines(2), (std::vector<std::string>{"14016,  \"first of 877\""}));

    std::string text;
    EXPECT_TRUE(blocks.ItemAt(2).StringById((877 - 1) * 16, text));
    EXPECT_EQ(text, "first of 877");
    EXPECT_TRUE(blocks.ItemAt(0).StringById(1, text));
    EXPECT_EQ(text, "café 中") << "converted to UTF-8";
    EXPECT_FALSE(blocks.ItemAt(1).StringById(14001, text)) << "an empty string is not found";
}

TEST(AssortedTree, MenusListAsResourceScript) {
    TExeImage image("fixtures/assorted.exe");
    auto& menu = dynamic_cast<TMenuResource&>(RootItem(image, "Menu").SubList().ItemAt(0));
    // Each level indents by two spaces, popups and separators carry no number, and states follow
    // the number.
    EXPECT_EQ(menu.ToTextList(),
              (std::vector<std::string>{"POPUP \"&File\"", "BEGIN", "  MENUITEM \"&Open\", 100",
                                        "  MENUITEM SEPARATOR", "  MENUITEM \"E&xit\", 101, GRAYED", "END",
                                        "MENUITEM \"&Help\", 200, CHECKED"}));
}

TEST(AssortedTree, BitmapsAreWrittenBackAsBitmapFiles) {
    TExeImage image("fixtures/assorted.exe");
    TResourceItem& bitmap = RootItem(image, "Bitmap").SubList().ItemAt(0);
    EXPECT_EQ(bitmap.Kind(), TResourceType::rtBitmap);
    // A bitmap resource lacks the 14-byte header that a bitmap file starts with, so writing has to
    // rebuild it.
    EXPECT_EQ(Written(bitmap), FileText("fixtures/dot.bmp"));
}

// The section name is compared over 8 bytes at most, ignoring case, and ends at its first zero.
TEST(ResourceSection, IsFoundByItsNameInAnyCase) {
    auto bytes = FileBytes("fixtures/card.exe");
    std::size_t header = 0;
    {
        TExeImage image("fixtures/card.exe");
        EXPECT_TRUE(image.LocateSection(".RSRC"));
        EXPECT_TRUE(image.LocateSection(".Rsrc"));
        // Neither a shorter nor a longer name may match, so comparing only a common beginning
        // would be wrong.
        EXPECT_FALSE(image.LocateSection(".rsr"));
        EXPECT_FALSE(image.LocateSection(".rsrc2"));
        // The section's header begins with its 8-byte name, so this is the place to patch.
        header = static_cast<std::size_t>(image.LocateSection(".rsrc")->HeaderOffset);
    }
    // The array type accepts only literals of 8 characters plus the closing zero, so a name of the
    // wrong length does not compile. Each call overwrites all 8 bytes, so nothing of the name
    // before is left.
    auto renamed = [&](const char(&name)[9]) {
        std::memcpy(bytes.data() + header, name, 8);
        return bytes;
    };
    {
        const TempFile upper(renamed(".RSRC\0\0\0"));
        TExeImage image(upper.Path());
        EXPECT_EQ(image.ResourceRoot().ItemCount(), 4);
    }
    {
        const TempFile longer(renamed(".rsrcX\0\0"));
        TExeImage image(longer.Path());
        // Opening the file succeeds; the missing section shows only when the root is asked for.
        EXPECT_THROW(image.ResourceRoot(), EExeError);
    }
}

} // namespace
