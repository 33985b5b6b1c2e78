// Work on a worker thread with its progress box, driven with real keys and clicks under Wine.
#include "RecordingSeam.h"
#include "tests/support/UserInput.h"
#include "winui/Application.h"
#include "winui/BackgroundWork.h"
#include "winui/Form.h"
#include <gtest/gtest.h>

using namespace winui;

namespace {

class BackgroundWorkTest : public testing::Test {
protected:
    static void SetUpTestSuite() { app().Initialize(); }
    void SetUp() override {
        owner.Show();
        SetForegroundWindow(owner.Handle());
        user::Settle();
    }
    // Runs `work` to its end, the box up at once; what `ended` was given.
    std::exception_ptr Run(std::function<void(BackgroundWork::Worker&)> work) {
        std::exception_ptr raised;
        bool ended = false;
        background.Start(owner.Handle(), "A test", "Work test", "Working...", 0, std::move(work),
                         [&](std::exception_ptr e) {
                             raised = e;
                             ended = true;
                         });
        EXPECT_TRUE(user::SettleUntil([&] { return ended; })) << "the work did not end";
        return raised;
    }

    Form owner{{.caption = "owner", .bounds = {0, 0, 300, 200}}};
    RecordingSeam seam;
    BackgroundWork background;
};

// The user stops a work that would not end by itself: each way asks it to stop once, and it stops at its next
// safe point. Meanwhile the owner stays enabled and the program refuses what touches the work's data.
TEST_F(BackgroundWorkTest, EscapeCancelOrTheCloseBoxStopTheWorkAtItsNextSafePoint) {
    const struct {
        const char* name;
        void (*stop)(ProgressBox& box);
    } ways[] = {
        {"Escape",
         [](ProgressBox& box) {
             SetForegroundWindow(box.Handle());
             user::Keys({VK_ESCAPE});
         }},
        {"Cancel", [](ProgressBox& box) { user::Click(box.CancelButton(), 5, 5); }},
        {"close box",
         [](ProgressBox& box) {
             EXPECT_TRUE(user::ClickCloseBox(box.Handle()));
             user::SettleUntil([&] { return box.Cancelled(); });
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        seam.Clear();
        std::atomic<std::size_t> steps{0};
        bool acted = false;
        const std::exception_ptr raised = Run([&](BackgroundWork::Worker& worker) {
            while (worker.Progress(++steps % 1000, 1000))
                if (steps == 1)
                    worker.OnWindowThread([&] {
                        ProgressBox* box = RunningWork()->Box();
                        ASSERT_TRUE(box && IsWindowVisible(box->Handle()));
                        EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
                        EXPECT_TRUE(RefusedWhileBusy(owner.Handle()));
                        way.stop(*box);
                        acted = box->Cancelled();
                        EXPECT_FALSE(IsWindowEnabled(box->CancelButton()));
                    });
        });
        EXPECT_EQ(raised, nullptr);
        EXPECT_TRUE(acted);
        EXPECT_EQ(steps, 2u) << "the work went on past its next safe point";
        EXPECT_EQ(seam.Log(),
                  std::vector<std::string>{"Message: A test is running; wait for it to end or cancel it."});
        EXPECT_EQ(RunningWork(), nullptr);
        EXPECT_FALSE(RefusedWhileBusy(owner.Handle()));
    }
}

TEST_F(BackgroundWorkTest, PiecesRunOnTheWindowsThreadAndWhatTheyRaiseReachesTheWorkThenItsEnd) {
    DWORD pieceThread = 0, workThread = 0;
    const std::exception_ptr raised = Run([&](BackgroundWork::Worker& worker) {
        workThread = GetCurrentThreadId();
        worker.OnWindowThread([&] { pieceThread = GetCurrentThreadId(); });
        try {
            worker.OnWindowThread([] { throw platform::Exception("refused here"); });
        } catch (const platform::Exception& e) {
            throw platform::Exception(e.Message() + ", told there");
        }
    });
    EXPECT_EQ(pieceThread, GetCurrentThreadId());
    EXPECT_NE(workThread, GetCurrentThreadId());
    ASSERT_NE(raised, nullptr);
    try {
        std::rethrow_exception(raised);
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "refused here, told there");
    }
}

// Stopping and waiting (a log-off) stops the work at its next safe point and drops what its end would do.
TEST_F(BackgroundWorkTest, StopAndWaitStopsTheWorkAndDropsItsEnd) {
    bool ended = false;
    std::size_t steps = 0;
    background.Start(
        owner.Handle(), "A test", "Work test", "Working...", 0,
        [&](BackgroundWork::Worker& worker) {
            while (worker.Progress(++steps % 1000, 1000))
                worker.OnWindowThread([] {});
        },
        [&](std::exception_ptr) { ended = true; });
    background.StopAndWait();
    EXPECT_EQ(RunningWork(), nullptr);
    EXPECT_FALSE(ended);
    user::Settle(); // the end the worker posted finds nothing to do
    EXPECT_FALSE(ended);
}

} // namespace
