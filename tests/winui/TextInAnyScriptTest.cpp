#include "tests/support/WhenShown.h"
#include "winui/Control.h"
#include "winui/Font.h"
#include "winui/QuestionBox.h"
#include "platform/Utf16.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {

// Names as imports bring them: Latin with accents, Greek, Cyrillic, Arabic and CJK.
const char* const kNames[] = {
    "\xC3\x89mile Dupont, Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale, \xC5\x81ukasz",
    "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7 \xCE\xA0\xCE\xB1\xCF\x80\xCE\xB1\xCE\xB4\xCF\x8C\xCF\x80\xCE\xBF"
    "\xCF\x85\xCE\xBB\xCE\xBF\xCF\x85",
    "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB3\xD0\xB5\xD0\xB9 \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2",
    "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9 \xD8\xB9\xD9\x84\xD9\x8A",
    "\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E",
};

// The window's pixels as they are on the screen, one COLORREF-like value per pixel, row by row.
std::vector<DWORD> Pixels(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    HDC screen = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {.biSize = sizeof info.bmiHeader, .biWidth = r.right, .biHeight = -r.bottom, .biPlanes = 1,
                      .biBitCount = 32, .biCompression = BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    std::vector<DWORD> pixels(first, first + static_cast<std::size_t>(r.right) * r.bottom);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, screen);
    return pixels;
}

// Where the text has ink: every pixel unlike the background's (the top left one, left free by both).
std::vector<bool> Ink(const std::vector<DWORD>& pixels) {
    std::vector<bool> ink;
    for (DWORD p : pixels)
        ink.push_back(p != pixels.front());
    return ink;
}

std::vector<bool> InkOf(HWND hwnd) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return Ink(Pixels(hwnd));
}

// One character drawn alone in the font, in black on white, as its ink.
std::vector<bool> InkOfCharacter(HFONT font, wchar_t c) {
    constexpr int kSide = 64;
    BITMAPINFO info{};
    info.bmiHeader = {.biSize = sizeof info.bmiHeader, .biWidth = kSide, .biHeight = -kSide, .biPlanes = 1,
                      .biBitCount = 32, .biCompression = BI_RGB};
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, kSide, kSide};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawTextW(dc, &c, 1, &all, DT_SINGLELINE | DT_NOPREFIX);
    GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    const std::vector<bool> ink = Ink(std::vector<DWORD>(first, first + kSide * kSide));
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ink;
}

// The question's text as its box draws it, and the same text in the same font and place drawn by the
// system's own static control, which takes UTF-16: the two must have their ink in the same pixels.
TEST(TextInAnyScriptTest, AQuestionDrawsNamesInAnyScriptAsTheSystemDoes) {
    for (const char* name : kNames) {
        std::vector<bool> drawn, reference;
        const user::WhenShown up(user::TopWindow(nullptr, "Names test"), [&](HWND box) {
            HWND label = FindWindowExA(box, nullptr, "winui.Label", nullptr);
            ASSERT_TRUE(label);
            drawn = InkOf(label);
            RECT r{};
            GetWindowRect(label, &r);
            MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
            ShowWindow(label, SW_HIDE);
            HWND system = CreateWindowExW(0, L"STATIC", platform::Utf16FromUtf8(name).c_str(),
                                          WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, r.left, r.top,
                                          r.right - r.left, r.bottom - r.top, box, nullptr, nullptr, nullptr);
            SendMessageW(system, WM_SETFONT,
                         reinterpret_cast<WPARAM>(winui::Control::FromHandle(label)->FontHandle()), FALSE);
            reference = InkOf(system);
            DestroyWindow(system);
            PostMessageA(box, WM_CLOSE, 0, 0);
        });
        bool checked = false;
        winui::QuestionBox(nullptr, name, "Names test", {"OK"}, "", checked);
        ASSERT_TRUE(up.Taken()) << name;
        EXPECT_NE(std::count(reference.begin(), reference.end(), true), 0) << name;
        ASSERT_EQ(drawn.size(), reference.size()) << name;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            differ += drawn[i] != reference[i];
        EXPECT_EQ(differ, 0u) << name << ": pixels inked by one and not the other";
    }
}

// The windows' font is the system's message font, a TrueType font that the system links to fonts of other
// scripts; a bitmap font has Western letters only and no font linked to it.
TEST(TextInAnyScriptTest, TheWindowsFontIsTheSystemsMessageFontInTrueType) {
    const winui::UniqueFont font = winui::Font{}.Create();
    LOGFONTW made{};
    GetObjectW(font.Get(), sizeof made, &made);
    const LOGFONTW system = winui::MessageFont();
    EXPECT_STREQ(made.lfFaceName, system.lfFaceName);
    EXPECT_EQ(made.lfHeight, system.lfHeight);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font.Get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    wchar_t face[LF_FACESIZE] = L"";
    GetTextFaceW(screen, LF_FACESIZE, face);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_TRUETYPE) << platform::Utf8FromUtf16(face);
    // Every letter of the names has a glyph of its own in it or in a font linked to it: none comes out as the
    // box of a character no font has (one of the private use area).
    const std::vector<bool> missing = InkOfCharacter(font.Get(), L'\xE000');
    for (const char* name : kNames)
        for (wchar_t c : platform::Utf16FromUtf8(name))
            if (c != L' ' && c != L',')
                EXPECT_NE(InkOfCharacter(font.Get(), c), missing)
                    << name << ": U+" << std::hex << static_cast<unsigned>(c) << " has no glyph";
}

} // namespace
