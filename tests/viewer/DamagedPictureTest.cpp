// A card whose picture resource is damaged, as a card from a stranger may be: made with the card maker
// from the sample card program, started as a user starts a card, it shows the runs its resource holds
// whole, leaves the rest of the picture white and closes as any card does.
#include "directory/cardmaker/CardContents.h"
#include "directory/cardmaker/CardFile.h"
#include "tests/support/CardFields.h"
#include "tests/support/TempDir.h"
#include "tests/support/WhenShown.h"
#include "card/PictureResource.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

using cardfile::CardPictureHeight;
using cardfile::CardPicturePixels;
using cardfile::CardPictureWidth;

constexpr std::uint32_t White = 0xFFFFFF;

// What the card must show: the runs the bytes hold, and white, the canvas' own colour, after them.
std::vector<std::uint32_t> Expected(const std::string& pictureBytes) {
    std::vector<std::uint32_t> pixels(CardPicturePixels, White);
    cardfile::paintCardPicture(cardfile::ParseCardPicture(pictureBytes),
                             [&](int x, int y, std::uint32_t c) { pixels[y * CardPictureWidth + x] = c; });
    return pixels;
}

struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM search) {
    auto* s = reinterpret_cast<Search*>(search);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == s->process && IsWindowVisible(window)) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

// The card's client area as the screen shows it, copied off the screen in one go.
std::vector<std::uint32_t> Shown(HWND card) {
    POINT origin{0, 0};
    ClientToScreen(card, &origin);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = CardPictureWidth;
    info.bmiHeader.biHeight = -CardPictureHeight; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP copy = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, copy);
    BitBlt(memory, 0, 0, CardPictureWidth, CardPictureHeight, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < CardPicturePixels; ++i) {
        const std::uint32_t rgb = static_cast<const std::uint32_t*>(bits)[i]; // 0x00RRGGBB
        pixels.push_back(RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
    }
    SelectObject(memory, old);
    DeleteObject(copy);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

class DamagedPictureTest : public ::testing::Test {
protected:
    // Starts the card, waits until its window shows `expected` (or the card ends, or a hang's bound), closes
    // it and returns what the window showed last and the card's exit code.
    std::pair<std::vector<std::uint32_t>, DWORD> RunCard(const std::string& pictureBytes,
                                                         const std::vector<std::uint32_t>& expected) {
        CardResources resources = sampleResources;
        resources.Picture = pictureBytes;
        const std::string card = folder.File("damaged.exe");
        cardmaker::WriteCardFile(VNTR_TEMPLATE, card, resources);

        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        std::string command = "\"" + card + "\"";
        EXPECT_TRUE(CreateProcessA(card.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process));
        WaitForInputIdle(process.hProcess, user::kHangMs);
        Search search{process.dwProcessId, nullptr};
        std::vector<std::uint32_t> shown;
        for (const ULONGLONG end = GetTickCount64() + user::kHangMs; GetTickCount64() < end;) {
            if (!search.found) {
                EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&search));
            } else {
                // Out of the way of other windows, so that the screen shows the card.
                SetWindowPos(search.found, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE);
                shown = Shown(search.found);
                if (shown == expected)
                    break;
            }
            if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
                break; // the card ended by itself
        }
        EXPECT_NE(search.found, nullptr) << "the card shows no window";
        if (search.found)
            PostMessageA(search.found, WM_CLOSE, 0, 0);
        DWORD exitCode = STILL_ACTIVE;
        if (WaitForSingleObject(process.hProcess, user::kHangMs) != WAIT_OBJECT_0)
            TerminateProcess(process.hProcess, 1);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return {shown, exitCode};
    }

    TempDir folder;
    const CardBitmap sample = ReadCardBitmap(VNTR_SAMPLE_PICTURE);
    const CardResources sampleResources =
        cardmaker::CardContents(Description(VNTR_SAMPLE_CARD), sample, "sample");
};

TEST_F(DamagedPictureTest, ACardWithItsPictureCutOrGarbledShowsWhatItHoldsAndCloses) {
    const std::string whole = sampleResources.Picture;
    // The run at the middle of the resource names a colour its palette of six lacks.
    std::string garbled = whole;
    garbled[whole.size() / 2] = 0x7F;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"the sample's picture, whole", whole},
        {"cut in the middle", whole.substr(0, whole.size() / 2)},
        {"garbled in the middle", garbled},
        {"the palette cut", whole.substr(0, 8)},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint32_t> expected = Expected(c.bytes);
        const auto [shown, exitCode] = RunCard(c.bytes, expected);
        EXPECT_TRUE(shown == expected) << c.what;
        EXPECT_EQ(exitCode, 0u) << c.what;
    }
    // The whole resource shows the sample; the damaged ones a part of it, or nothing.
    std::vector<std::uint32_t> picture;
    for (int y = 0; y < CardPictureHeight; ++y)
        for (int x = 0; x < CardPictureWidth; ++x)
            picture.push_back(sample.at(x, y));
    EXPECT_TRUE(Expected(whole) == picture);
    for (const std::string& damaged : {whole.substr(0, whole.size() / 2), garbled}) {
        const std::vector<std::uint32_t> part = Expected(damaged);
        EXPECT_FALSE(part == picture);
        EXPECT_FALSE(part == std::vector<std::uint32_t>(CardPicturePixels, White));
        EXPECT_TRUE(std::equal(part.begin(), part.begin() + CardPicturePixels / 4, picture.begin()));
    }
    EXPECT_TRUE(Expected(whole.substr(0, 8)) == std::vector<std::uint32_t>(CardPicturePixels, White));
}

} // namespace
