/*
 * Types into a search box through posted keys and checks when it calls OnSearch: after a pause in
 * typing, again after a search that returned false, and at once on Escape. The fixture's callback
 * records each text, and the tests queue their keys first, then run the message loop until enough
 * searches have come.
 */
#include "tests/support/UserInput.h"
#include "winui/Application.h"
#include "winui/Form.h"
#include "winui/SearchBox.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace winui;

namespace {

class SearchBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app().Initialize(); }
    SearchBoxTest() {
        form.Show();
        SetForegroundWindow(form.Handle());
        box.OnSearch = [this](const std::string& text) {
            searches.push_back(text);
            // False means the search gave way. With giveWay at 2 the calls compare 2, 1 and 0, so
            // the third is the first to return true.
            return giveWay-- <= 0;
        };
        box.SetFocus();
    }
    // A key as the keyboard gives it: posted to the focused box, then through the program's message loop,
    // whose translation makes the character.
    void Key(WORD key) {
        PostMessageA(box.Handle(), WM_KEYDOWN, key, 1);
        PostMessageA(box.Handle(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    }
    // Only the key code is kept, not the shift state, so the text must need no Shift.
    void Type(const std::string& text) {
        for (char c : text)
            Key(static_cast<WORD>(VkKeyScanA(c) & 0xFF));
    }
    // Runs the message loop until the box has searched `count` times.
    void WaitForSearches(std::size_t count) {
        // A failed assertion here leaves only this helper, and more searches than `count` also
        // pass, so the tests compare the exact list afterwards.
        ASSERT_TRUE(user::SettleUntil([&] { return searches.size() >= count; })) << count << " searches";
    }

    Form form{{.caption = "Search", .bounds = {0, 0, 300, 100}}};
    SearchBox box{form, {.bounds = {10, 10, 200, 21}, .pauseMs = 50}};
    std::vector<std::string> searches;
    int giveWay = 0; // searches to come that give way to input
};

TEST_F(SearchBoxTest, KeysTypedInOneGoSearchOnceWhenTypingPauses) {
    Type("dvo");
    WaitForSearches(1);
    // Lets a surplus search that is already due arrive before the list is compared.
    app().ProcessMessages();
    EXPECT_EQ(searches, std::vector<std::string>{"dvo"});
    Type("r");
    WaitForSearches(2);
    EXPECT_EQ(searches, (std::vector<std::string>{"dvo", "dvor"}));
}

TEST_F(SearchBoxTest, ASearchThatGaveWayIsMadeAgain) {
    giveWay = 2;
    Type("ann");
    WaitForSearches(3);
    app().ProcessMessages();
    EXPECT_EQ(searches, (std::vector<std::string>{"ann", "ann", "ann"}));
}

TEST_F(SearchBoxTest, EscapeEmptiesTheBoxAndSearchesAtOnceWithoutClosingTheWindow) {
    int cancels = 0;
    form.OnClose = [&](CloseAction& action) {
        ++cancels;
        action = CloseAction::None;
    };
    Type("zoe");
    WaitForSearches(1);
    Key(VK_ESCAPE);
    // One run of the loop without waiting for a count: the empty search must come with the key
    // itself.
    app().ProcessMessages();
    EXPECT_EQ(box.Text(), "");
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(searches.back(), "");
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
}

} // namespace
