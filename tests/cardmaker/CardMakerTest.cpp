#include "directory/cardmaker/CardContents.h"
#include "directory/cardmaker/CardFile.h"
#include "directory/cardmaker/PictureFile.h"
#include "platform/SystemError.h"
#include "tests/support/CardFields.h"
#include "tests/support/TempDir.h"
#include "card/ResourceIds.h"
#include "card/TextsResource.h"
#include "card/PictureResource.h"
#include "card/PictureDecoder.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

using cardmaker::PictureFit;

const std::string Fixtures = VNTR_FIXTURES;

// One resource of a card file as its bytes; empty when the file has none.
std::string ResourceOf(const std::string& file, int type, int id) {
    HMODULE card = LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    EXPECT_NE(card, nullptr) << file;
    std::string bytes;
    if (HRSRC found = FindResourceExA(card, MAKEINTRESOURCEA(type), MAKEINTRESOURCEA(id), 0)) {
        const char* data = static_cast<const char*>(LockResource(LoadResource(card, found)));
        bytes.assign(data, SizeofResource(card, found));
    }
    FreeLibrary(card);
    return bytes;
}

// The picture a card file paints, as the card program paints it.
std::vector<std::uint32_t> PaintedPicture(const std::string& file) {
    std::vector<std::uint32_t> pixels(cardfile::CardPicturePixels, 0xDEADBEEF);
    cardfile::paintCardPicture(
        cardfile::ParseCardPicture(ResourceOf(file, 10, cardfile::CardPictureResource)),
        [&](int x, int y, std::uint32_t c) { pixels[y * cardfile::CardPictureWidth + x] = c; });
    return pixels;
}

std::vector<std::uint32_t> Corner(const CardBitmap& bitmap) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < cardfile::CardPictureHeight; ++y)
        for (int x = 0; x < cardfile::CardPictureWidth; ++x)
            pixels.push_back(bitmap.at(x, y));
    return pixels;
}

// An uncompressed BMP of 24 or 32 bits per pixel (bottom row first), each pixel `scale` times in both
// directions.
std::string BmpBytes(const CardBitmap& picture, int bits, int scale = 1) {
    const int width = picture.width * scale, height = picture.height * scale, bytes = bits / 8;
    const int stride = (width * bytes + 3) / 4 * 4;
    std::string bmp(54 + static_cast<std::size_t>(stride) * height, '\0');
    auto put = [&](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bmp[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    };
    bmp[0] = 'B', bmp[1] = 'M';
    put(2, static_cast<std::uint32_t>(bmp.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, bits, 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = picture.at(x / scale, y / scale);
            const std::size_t at = 54 + static_cast<std::size_t>(height - 1 - y) * stride + x * bytes;
            put(at, (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF), 3); // blue, green, red
            if (bytes == 4)
                bmp[at + 3] = 0;
        }
    return bmp;
}

class CardMakerTest : public ::testing::Test {
protected:
    std::string MakeCard(const CardDescription& card, const std::string& picture, const std::string& name,
                         PictureFit fit = PictureFit::Corner, const std::string& cardProgram = VNTR_TEMPLATE) {
        const std::string target = folder.File(name);
        cardmaker::WriteCardFile(
            cardProgram, target,
            cardmaker::CardContents(card, cardmaker::ReadCardPicture(picture, fit), picture));
        return target;
    }
    std::vector<std::string> FolderContents() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.File("")))
            names.push_back(entry.path().filename().string());
        return names;
    }

    TempDir folder;
    const CardBitmap sample = ReadCardBitmap(VNTR_SAMPLE_PICTURE);
};

TEST_F(CardMakerTest, MakesTheCardACardBuildMakesFromTheSameDescription) {
    const CardDescription card = Description(VNTR_EVERY_CHARACTER_CARD);
    const std::string made = MakeCard(card, VNTR_SAMPLE_PICTURE, "made.exe");
    const std::string built = VNTR_EVERY_CHARACTER_EXE;

    EXPECT_EQ(ImportedFields(made), card.Fields);
    EXPECT_EQ(ImportedFields(made), ImportedFields(built));
    EXPECT_EQ(ResourceOf(made, 6, cardfile::CardStringBlock), ResourceOf(built, 6, cardfile::CardStringBlock));
    EXPECT_EQ(cardfile::ParseCardTexts(ResourceOf(made, 10, cardfile::CardTextsResource)), card.Texts);
    EXPECT_EQ(ResourceOf(made, 10, cardfile::CardTextsResource),
              ResourceOf(built, 10, cardfile::CardTextsResource));
    EXPECT_EQ(ResourceOf(made, 10, cardfile::CardFieldsResource),
              ResourceOf(built, 10, cardfile::CardFieldsResource));
    EXPECT_FALSE(ResourceOf(made, 10, cardfile::CardFieldsResource).empty());
    const std::vector<std::uint32_t> painted = PaintedPicture(made);
    EXPECT_TRUE(painted == PaintedPicture(built));
    EXPECT_TRUE(painted == Corner(sample));
    // The template's own card is gone, its icon stays.
    EXPECT_NE(ResourceOf(made, 10, cardfile::CardTextsResource),
              ResourceOf(VNTR_TEMPLATE, 10, cardfile::CardTextsResource));
    EXPECT_EQ(ResourceOf(made, 14, 1), ResourceOf(VNTR_TEMPLATE, 14, 1));
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"made.exe"});
}

TEST_F(CardMakerTest, MadeAgainOverTheFirstCardCarriesTheNewFields) {
    CardDescription card = Description(VNTR_SAMPLE_CARD);
    MakeCard(card, VNTR_SAMPLE_PICTURE, "card.exe");
    card.Fields[2] = "Marshall";
    card.Texts[0] = "Helena Marshall";
    const std::string made = MakeCard(card, VNTR_SAMPLE_PICTURE, "card.exe");
    EXPECT_EQ(ImportedFields(made)[2], "Marshall");
    EXPECT_EQ(cardfile::ParseCardTexts(ResourceOf(made, 10, cardfile::CardTextsResource))[0], "Helena Marshall");
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"card.exe"});
}

// The certificate table's entry in a PE32 file's data directories: its file offset and its size.
std::pair<std::uint32_t, std::uint32_t> CertificateTable(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
        return value;
    };
    const std::size_t entry = u32(0x3C) + 24 + 128;
    return {u32(entry), u32(entry + 4)};
}

// A signed card program makes the card an unsigned one makes: the signature, void once the resources change, is
// taken off rather than carried into the card at an offset that no longer holds it.
TEST_F(CardMakerTest, ASignedTemplateMakesTheCardAnUnsignedOneMakes) {
    ASSERT_NE(CertificateTable(VNTR_SIGNED_TEMPLATE).second, 0u) << "the template is not signed";
    const CardDescription card = Description(VNTR_SAMPLE_CARD);
    const std::string fromSigned =
        MakeCard(card, VNTR_SAMPLE_PICTURE, "from-signed.exe", PictureFit::Corner, VNTR_SIGNED_TEMPLATE);
    const std::string fromPlain = MakeCard(card, VNTR_SAMPLE_PICTURE, "from-plain.exe");
    EXPECT_EQ(CertificateTable(fromSigned), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
    EXPECT_EQ(ImportedFields(fromSigned), card.Fields);
    for (int type : {6, 10, 14})
        for (int id : {1, cardfile::CardStringBlock, cardfile::CardTextsResource, cardfile::CardPictureResource})
            EXPECT_EQ(ResourceOf(fromSigned, type, id), ResourceOf(fromPlain, type, id)) << type << "/" << id;
    EXPECT_EQ(PaintedPicture(fromSigned), PaintedPicture(fromPlain));
    // The signer pads the file to a multiple of 8 bytes before its table; nothing of the table stays.
    EXPECT_LT(std::filesystem::file_size(fromSigned), std::filesystem::file_size(fromPlain) + 8);
}

TEST_F(CardMakerTest, EveryPictureFormatGivesTheSamePixels) {
    struct Case {
        std::string what, file;
        PictureFit fit;
    };
    const Case cases[] = {
        {"24-bit BMP", VNTR_SAMPLE_PICTURE, PictureFit::Corner},
        {"24-bit BMP, already the card's size", VNTR_SAMPLE_PICTURE, PictureFit::Scaled},
        {"32-bit BMP", folder.Write("32.bmp", BmpBytes(sample, 32)), PictureFit::Corner},
        {"PNG", Fixtures + "/sample-picture.png", PictureFit::Corner},
        {"24-bit BMP twice the card's size, scaled", folder.Write("twice.bmp", BmpBytes(sample, 24, 2)),
         PictureFit::Scaled},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Corner(cardmaker::ReadCardPicture(c.file, c.fit)) == Corner(sample)) << c.what;
}

TEST_F(CardMakerTest, AScaledPictureKeepsItsProportionsAndShowsItsMiddle) {
    // 800 x 173 at scale 1: too wide, so its middle 394 columns. Left white, middle blue, right red.
    CardBitmap wide{800, 173, {}};
    for (int y = 0; y < 173; ++y)
        for (int x = 0; x < 800; ++x)
            wide.pixels.push_back(x < 203 ? 0xFFFFFF : x < 597 ? 0xFF0000 : 0x0000FF);
    const CardBitmap read =
        cardmaker::ReadCardPicture(folder.Write("wide.bmp", BmpBytes(wide, 24)), PictureFit::Scaled);
    EXPECT_TRUE(Corner(read) == std::vector<std::uint32_t>(cardfile::CardPicturePixels, 0xFF0000));
    // Too small as it is, a picture a quarter of the card's size is scaled up to it.
    CardBitmap small{197, 87, std::vector<std::uint32_t>(197 * 87, 0x00FF00)};
    const std::string smallFile = folder.Write("small.bmp", BmpBytes(small, 24));
    EXPECT_TRUE(Corner(cardmaker::ReadCardPicture(smallFile, PictureFit::Scaled)) ==
                std::vector<std::uint32_t>(cardfile::CardPicturePixels, 0x00FF00));
}

TEST_F(CardMakerTest, RefusalsNameTheFileAndWhatIsWrong) {
    const std::string self = [] {
        char path[MAX_PATH];
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        return std::string(path);
    }();
    const std::string text = folder.Write("notes.png", "not a picture");
    const std::string small =
        folder.Write("small.bmp", BmpBytes({100, 50, std::vector<std::uint32_t>(5000, 0)}, 24));
    const std::string huge = Fixtures + "/huge.png";
    const std::string missing = folder.File("Viewer.exe");
    struct Case {
        std::function<void()> make;
        std::string message;
    };
    const CardDescription card = Description(VNTR_SAMPLE_CARD);
    const CardResources resources = cardmaker::CardContents(card, sample, "sample");
    const Case cases[] = {
        {[&] { cardmaker::WriteCardFile(missing, folder.File("a.exe"), resources); },
         "The card program \"" + missing + "\" is missing: a card is made from a copy of it."},
        {[&] { cardmaker::WriteCardFile(self, folder.File("a.exe"), resources); },
         "\"" + self + "\" is not the card program: it holds no card texts and picture to replace."},
        {[&] { cardmaker::ReadCardPicture(text, PictureFit::Corner); },
         "The picture \"" + text + "\" cannot be read: it is not a BMP or PNG picture the system can open."},
        {[&] { cardmaker::ReadCardPicture(small, PictureFit::Corner); },
         "The picture \"" + small +
             "\" is 100 x 50, a card needs at least 394 x 173: scale it to the card instead."},
        {[&] { cardmaker::ReadCardPicture(huge, PictureFit::Scaled); },
         "The picture \"" + huge + "\" is 8001 x 8000, more than a card can take (64 megapixels)."},
    };
    for (const Case& c : cases) {
        try {
            c.make();
            ADD_FAILURE() << "no refusal: " << c.message;
        } catch (const platform::Exception& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.exe")));
}

// The system's text for an error code.
std::string SystemSays(DWORD error) {
    SetLastError(error);
    return platform::LastErrorText();
}

// Each failed step says what the system said of it, read before anything else ran.
TEST_F(CardMakerTest, AFailedWriteSaysWhyAndLeavesTheTargetAsItWasAndNothingBeside) {
    const CardResources resources = cardmaker::CardContents(Description(VNTR_SAMPLE_CARD), sample, "sample");
    // The last step fails: the target is a folder, which no card replaces.
    std::filesystem::create_directory(folder.File("card.exe"));
    // Wine's resource update refuses a resource of no bytes, and sets no error when it does.
    CardResources noPicture = resources;
    noPicture.Picture.clear();
    const std::string kept = folder.Write("kept.exe", "the card before");
    struct Case {
        std::string target;
        const CardResources& card;
        std::string why;
    };
    const Case cases[] = {
        {folder.File("card.exe"), resources, SystemSays(ERROR_ACCESS_DENIED)},
        {folder.File("gone/card.exe"), resources, SystemSays(ERROR_DIRECTORY)},
        {kept, noPicture, "the system refused it without saying why"},
    };
    for (const Case& c : cases) {
        try {
            cardmaker::WriteCardFile(VNTR_TEMPLATE, c.target, c.card);
            ADD_FAILURE() << "written: " << c.target;
        } catch (const platform::Exception& error) {
            EXPECT_EQ(error.Message(), "Cannot write the card \"" + c.target + "\": " + c.why + ".");
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("card.exe")));
    std::ifstream keptFile(kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptFile), {}), "the card before");
    std::vector<std::string> left = FolderContents();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"card.exe", "kept.exe"}));
}

} // namespace
