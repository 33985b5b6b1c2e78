/*
 * Sends drop messages to a TFileDrag sitting on a real window and checks the lists it fills, its
 * OnDrop event and what still reaches the window underneath. The window's own procedure counts
 * what gets through to it in ownLog; two further procedures play a subclass installed later and
 * count in later. These logs are globals because a window procedure has no object of its own to
 * write to, so they have to be cleared before they are used again. The fixture makes the window
 * first and the drag object second, and takes them down in the reverse order.
 */
#include "directory/drop/filedrag.h"
#include "tests/support/DropFiles.h"
#include "RecordingSeam.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using Texts = std::vector<std::string>;

// Taken from the WM_APP range, which the system leaves to applications, so the default procedure
// gives it no meaning and the answer can only come from OwnWindowProc.
const UINT kEcho = WM_APP + 7;

// What the window's own procedure saw of the messages that reached it.
struct OwnProcLog {
    int drops = 0;
    int finalMessages = 0;
    WPARAM lastWParam = 0;
    LPARAM lastLParam = 0;
};
// Shared by every window of the test class, so a count includes whatever earlier windows added
// unless it is reset first.
OwnProcLog ownLog;

// Drops and final messages are only counted and then go on to the default handling, while the echo
// message is answered here.
LRESULT CALLBACK OwnWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DROPFILES)
        ++ownLog.drops;
    if (message == WM_NCDESTROY)
        ++ownLog.finalMessages;
    if (message == kEcho) {
        ownLog.lastWParam = wParam;
        ownLog.lastLParam = lParam;
        // Weighting one parameter by 1000 makes a lost or swapped one visible: 3 and 4 give 3004,
        // swapped they would give 4003.
        return static_cast<LRESULT>(wParam * 1000 + static_cast<WPARAM>(lParam));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

const char* WindowClass() {
    // The static initialiser runs on the first call only. Registering the same class name a second
    // time would fail.
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FileDragTestWindow";
        RegisterClassA(&wc);
        return "FileDragTestWindow";
    }();
    return name;
}

HWND NewWindow() {
    // The style lacks WS_VISIBLE, so the window never appears on screen, yet it receives sent
    // messages like any other.
    return CreateWindowExA(0, WindowClass(), "drop here", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

bool AcceptsFiles(HWND window) {
    // DragAcceptFiles sets and clears this style bit, so reading it shows what the shell has been
    // told without a real drag.
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
}

class FileDragTest : public testing::Test {
protected:
    void SetUp() override {
        // The previous test's window added its final message while it was destroyed, so the counts
        // start afresh here.
        ownLog = {};
        window = NewWindow();
        // If this fails, the test body is skipped but TearDown still runs, with both the drag
        // object and the window null.
        ASSERT_NE(window, nullptr);
        drag = std::make_unique<TFileDrag>(window);
        // The handler writes to the fixture through this, which is sound because TearDown destroys
        // the drag object while the fixture still exists.
        drag->OnDrop = [this](TFileDrag& sender) {
            ++dropEvents;
            senders.push_back(&sender);
        };
        drag->SetEnableDrop(true);
    }
    void TearDown() override {
        // The drag object has to go while its window still exists, so that it can give the window
        // back. A test that destroys the window itself sets the handle to null, which keeps it
        // from being destroyed twice here.
        drag.reset();
        if (window)
            DestroyWindow(window);
    }

    HWND window = nullptr;
    std::unique_ptr<TFileDrag> drag;
    int dropEvents = 0;
    std::vector<TFileDrag*> senders;
};

TEST(FileDragSwitch, StartsSwitchedOffAndTellsTheShellWhenSwitched) {
    HWND window = NewWindow();
    {
        // The inner block ends the drag object's life before DestroyWindow below.
        TFileDrag drag(window);
        EXPECT_FALSE(drag.EnableDrop());
        EXPECT_FALSE(AcceptsFiles(window));
        drag.SetEnableDrop(true);
        EXPECT_TRUE(AcceptsFiles(window));
        drag.SetEnableDrop(false);
        EXPECT_FALSE(AcceptsFiles(window));
    }
    DestroyWindow(window);
}

TEST_F(FileDragTest, OneFileGivesPathNameAndExtension) {
    EXPECT_EQ(SendDrop(window, {"C:\\Cards\\card.exe"}), 0);
    EXPECT_EQ(drag->FileCount(), 1);
    EXPECT_EQ(drag->NameWithPath(), Texts{"C:\\Cards\\card.exe"});
    EXPECT_EQ(drag->NameOnly(), Texts{"card.exe"});
    EXPECT_EQ(drag->Extension(), Texts{"exe"});
    EXPECT_EQ(dropEvents, 1);
    EXPECT_EQ(senders, std::vector<TFileDrag*>{drag.get()});
    EXPECT_EQ(ownLog.drops, 0) << "the drop is not passed on";
}

TEST_F(FileDragTest, ManyFilesAreSplitInDropOrderAndTheNextDropReplacesThem) {
    // The extension starts at the first dot of the name, so "my.card.exe" gives "card.exe". A dot
    // in a folder, as in "my.cards", does not count, and a name without a dot gives an empty text,
    // which keeps the three lists the same length.
    SendDrop(window, {"C:\\Cards\\README", "C:\\Cards\\my.card.exe", "C:\\my.cards\\card", "card.exe",
                      "D:\\x\\noext"});
    EXPECT_EQ(dropEvents, 1);
    EXPECT_EQ(drag->FileCount(), 5);
    EXPECT_EQ(drag->NameWithPath(), (Texts{"C:\\Cards\\README", "C:\\Cards\\my.card.exe",
                                           "C:\\my.cards\\card", "card.exe", "D:\\x\\noext"}));
    EXPECT_EQ(drag->NameOnly(), (Texts{"README", "my.card.exe", "card", "card.exe", "noext"}));
    EXPECT_EQ(drag->Extension(), (Texts{"", "card.exe", "", "exe", ""}));

    SendDrop(window, {"E:\\one.txt"});
    EXPECT_EQ(dropEvents, 2);
    EXPECT_EQ(drag->FileCount(), 1);
    EXPECT_EQ(drag->NameWithPath(), Texts{"E:\\one.txt"});
    EXPECT_EQ(drag->NameOnly(), Texts{"one.txt"});
    EXPECT_EQ(drag->Extension(), Texts{"txt"});
}

TEST_F(FileDragTest, ALongPathIsReadWholeAndTheBufferGrowsToFitIt) {
    // 3 characters for the drive, 191 letters and 6 for the file add up to 200, so the buffer
    // needs 201 with the closing null.
    std::string longPath = "C:\\" + std::string(191, 'a') + "\\b.exe";
    ASSERT_EQ(longPath.size(), 200u);
    SendDrop(window, {longPath, "C:\\short.exe"});
    EXPECT_EQ(drag->NameWithPath(), (Texts{longPath, "C:\\short.exe"}));
    EXPECT_EQ(drag->NameOnly(), (Texts{"b.exe", "short.exe"}));
    EXPECT_EQ(drag->LastBufferSize(), 201u) << "it never shrinks within a drop";

    SendDrop(window, {"C:\\short.exe"});
    EXPECT_EQ(drag->LastBufferSize(), 128u) << "each drop starts again at 128";
}

TEST_F(FileDragTest, SwitchedOffItTakesNoDrop) {
    SendDrop(window, {"C:\\first.exe"});
    drag->SetEnableDrop(false);
    EXPECT_FALSE(AcceptsFiles(window));
    // The message is sent directly, so it arrives even though the style bit is off. It is
    // swallowed: no event, the lists keep the first drop, and the window's own procedure does not
    // see it.
    EXPECT_EQ(SendDrop(window, {"C:\\second.exe"}), 0);
    EXPECT_EQ(dropEvents, 1);
    EXPECT_EQ(drag->NameWithPath(), Texts{"C:\\first.exe"});
    EXPECT_EQ(ownLog.drops, 0);
}

TEST_F(FileDragTest, OtherMessagesReachTheWindowWithTheirResults) {
    EXPECT_EQ(SendMessageA(window, kEcho, 3, 4), 3004);
    EXPECT_EQ(ownLog.lastWParam, 3u);
    EXPECT_EQ(ownLog.lastLParam, 4);
    SetWindowTextA(window, "renamed");
    char caption[32] = {};
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "renamed");
}

TEST_F(FileDragTest, DestructionGivesTheWindowBack) {
    drag.reset();
    // Nothing has subclassed the window since, so the original procedure can be put straight back,
    // and the late drop then lands in it.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)), &OwnWindowProc);
    EXPECT_FALSE(AcceptsFiles(window));
    SendDrop(window, {"C:\\late.exe"});
    EXPECT_EQ(ownLog.drops, 1);
    EXPECT_EQ(dropEvents, 0);
}

// Another part of the program subclasses the window after the drop target, in either of the two ways; the drop
// target goes first, and the other subclass must keep seeing the window's messages.
struct LaterSubclass {
    int seen = 0;
    int finalMessages = 0;
    WNDPROC previous = nullptr;
};
// Holds the state of both later subclasses; previous is used only by the one that replaces the
// window procedure.
LaterSubclass later;

LRESULT CALLBACK LaterWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ++later.seen;
    if (message == WM_NCDESTROY)
        ++later.finalMessages;
    return CallWindowProcA(later.previous, window, message, wParam, lParam);
}

LRESULT CALLBACK LaterSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    ++later.seen;
    if (message == WM_NCDESTROY) {
        ++later.finalMessages;
        // A common controls subclass must be removed before its window is gone. DefSubclassProc
        // below still hands this last message down the chain.
        RemoveWindowSubclass(window, LaterSubclassProc, id);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(FileDragTest, ASubclassMadeAfterItKeepsWorkingWhenItGoes) {
    const struct {
        const char* way;
        void (*subclass)(HWND);
    } ways[] = {
        {"by replacing the window procedure",
         [](HWND w) {
             // SetWindowLongPtrA returns the procedure it replaces, which LaterWindowProc needs to
             // pass messages on.
             later.previous = reinterpret_cast<WNDPROC>(
                 SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterWindowProc)));
         }},
        {"through the common controls", [](HWND w) { SetWindowSubclass(w, LaterSubclassProc, 1, 0); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        later = {};
        ownLog = {};
        HWND other = NewWindow();
        auto first = std::make_unique<TFileDrag>(other);
        first->SetEnableDrop(true);
        int drops = 0;
        first->OnDrop = [&](TFileDrag&) { ++drops; };
        way.subclass(other);
        SendDrop(other, {"C:\\taken.exe"});
        EXPECT_EQ(drops, 1);

        first.reset();
        // The drop and the release of the drag object may have sent messages of their own, so the
        // count restarts to make the echo exactly one. Its answer, 5 * 1000 + 6 = 5006, shows that
        // the chain still ends in the window's own procedure.
        later.seen = 0;
        EXPECT_EQ(SendMessageA(other, kEcho, 5, 6), 5006);
        EXPECT_EQ(later.seen, 1) << "the later subclass was unhooked";
        SendDrop(other, {"C:\\late.exe"});
        EXPECT_EQ(drops, 1);
        // Only the late drop counts here, since the first one was taken by the drag object.
        EXPECT_EQ(ownLog.drops, 1);
        DestroyWindow(other);
        EXPECT_EQ(later.finalMessages, 1);
        EXPECT_EQ(ownLog.finalMessages, 1);
    }
}

TEST_F(FileDragTest, AWindowDestroyedFirstIsLetGo) {
    DestroyWindow(window);
    window = nullptr;
    EXPECT_EQ(ownLog.finalMessages, 1) << "its last message still reaches the window";
    // The handle is no longer valid at this point, so switching off and destroying the object have
    // to work without the window.
    drag->SetEnableDrop(false);
    EXPECT_FALSE(drag->EnableDrop());
    drag.reset();
}

TEST_F(FileDragTest, AnErrorOfTheDropHandlerStopsAtTheWindowProcedure) {
    winui::RecordingSeam seam;
    // An exception must not travel through the system's code that calls a window procedure. It
    // ends up as a message in the seam instead, and the lists stay filled because they are read
    // before the handler runs.
    drag->OnDrop = [](TFileDrag&) { throw std::runtime_error("handler failed"); };
    EXPECT_EQ(SendDrop(window, {"C:\\card.exe"}), 0);
    EXPECT_EQ(seam.Log(), Texts{"Message: handler failed"});
    EXPECT_EQ(drag->NameWithPath(), Texts{"C:\\card.exe"});
}

TEST(FileDragWithoutWindow, OnlyKeepsTheFlag) {
    TFileDrag drag(nullptr);
    EXPECT_FALSE(drag.EnableDrop());
    drag.SetEnableDrop(true);
    EXPECT_TRUE(drag.EnableDrop());
    EXPECT_EQ(drag.FileCount(), 0);
}

} // namespace
