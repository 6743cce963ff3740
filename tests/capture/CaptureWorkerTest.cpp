// The capture threads' loop: steps by event, cancel and idle, failures logged, ticks that
// arrive during a long step, and a bounded stop while a step hangs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "CCaptureWorker.h"
#include "CCollectorException.h"

namespace capture_worker_test {

namespace {

// The limit counts only the sleeps, so time spent in done() comes on top of ms. The check after
// the loop catches a condition that became true during the last sleep.
bool WaitUntil(const std::function<bool()>& done, DWORD ms = 3000)
{
    for (DWORD waited = 0; waited < ms; waited += 5) {
        if (done())
            return true;
        ::Sleep(5);
    }
    return done();
}

// Stands in for the owner of a worker: it holds the two events and records steps and log lines
// under one mutex, since the worker's thread writes them while the test reads them. The callbacks
// capture this, so a Harness must be declared before its worker and so outlive it.
struct Harness {
    HANDLE cancel = ::CreateEvent(NULL, TRUE, FALSE, NULL);
    // Manual-reset and set from the start, so a worker that has not yet run a step counts as idle.
    HANDLE idle = ::CreateEvent(NULL, TRUE, TRUE, NULL);
    std::mutex m;
    std::vector<int> steps;
    std::vector<CString> log;
    std::function<void(int)> body = [](int) {};

    ~Harness()
    {
        ::CloseHandle(cancel);
        ::CloseHandle(idle);
    }
    CCaptureWorker::Step Step()
    {
        // The step is recorded before body runs, so StepCount() tells that a step was entered even
        // if it then hangs or throws. The lock is released first; otherwise a blocked body would
        // block StepCount() too.
        return [this](int i) {
            {
                std::lock_guard<std::mutex> g(m);
                steps.push_back(i);
            }
            body(i);
        };
    }
    CCaptureWorker::Log Log()
    {
        return [this](const CString& t) {
            std::lock_guard<std::mutex> g(m);
            log.push_back(t);
        };
    }
    std::size_t StepCount()
    {
        std::lock_guard<std::mutex> g(m);
        return steps.size();
    }
    std::size_t LogCount()
    {
        std::lock_guard<std::mutex> g(m);
        return log.size();
    }
};

TEST(CaptureWorker, EventsRunTheirStepsAndExitEndsTheLoop)
{
    Harness h;
    {
        CCaptureWorker w(4, h.cancel, h.idle, h.Step(), h.Log());
        w.Start();
        std::size_t n = 0;
        for (int i : {2, 4, 1}) {
            w.Signal(i);
            ++n;
            // Waiting for each step before the next signal fixes the order; with several events
            // pending, the worker's own choice would decide it.
            ASSERT_TRUE(WaitUntil([&] { return h.StepCount() == n; }));
        }
        EXPECT_EQ((std::vector<int>{2, 4, 1}), h.steps);
        EXPECT_TRUE(w.Running());
        w.End();
        EXPECT_FALSE(w.Running());
    }
}

TEST(CaptureWorker, FailuresAreLoggedAndTheNextTickRunsAgain)
{
    Harness h;
    int calls = 0;
    // The first call throws an MFC exception, the second a plain int, and the third returns
    // normally: three steps, two log lines.
    h.body = [&](int) {
        ++calls;
        if (calls == 1)
            CCollectorException::Throw("unable to verify R/3 release.");
        if (calls == 2)
            throw 42;
    };
    CCaptureWorker w(2, h.cancel, h.idle, h.Step(), h.Log());
    w.Start();
    for (std::size_t n = 1; n <= 3; ++n) {
        w.Signal(1);
        ASSERT_TRUE(WaitUntil([&] { return h.StepCount() == n; }));
    }
    // A step is counted before its body throws, so the log line may come later than the count and
    // needs its own wait.
    ASSERT_TRUE(WaitUntil([&] { return h.LogCount() == 2; }));
    EXPECT_EQ(CString("Collector Exception: unable to verify R/3 release."), h.log[0]);
    EXPECT_EQ(CString("exception trapped."), h.log[1]);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(h.idle, 1000));
}

TEST(CaptureWorker, TicksDuringALongStepGiveOneFurtherStep)
{
    Harness h;
    HANDLE release = ::CreateEvent(NULL, TRUE, FALSE, NULL);
    h.body = [&](int) { ::WaitForSingleObject(release, 5000); };
    CCaptureWorker w(4, h.cancel, h.idle, h.Step(), h.Log());
    w.Start();
    w.Signal(3);
    // The first step must have been entered before the further signals; sent earlier, they could
    // merge with the first tick.
    ASSERT_TRUE(WaitUntil([&] { return h.StepCount() == 1; }));
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(h.idle, 0));  // idle is clear while working
    w.Signal(3);
    w.Signal(3);
    w.Signal(3);
    ::SetEvent(release);
    ::Sleep(600);
    // One step was running and the three signals merged into one pending tick, which makes 1 + 1 =
    // 2.
    EXPECT_EQ(2u, h.StepCount());
    ::CloseHandle(release);
}

TEST(CaptureWorker, StepThatClearsItsEventDropsTicksThatCameMeanwhile)
{
    Harness h;
    HANDLE release = ::CreateEvent(NULL, TRUE, FALSE, NULL);
    CCaptureWorker* self = nullptr;
    h.body = [&](int i) {
        ::WaitForSingleObject(release, 5000);
        self->Clear(i);
    };
    CCaptureWorker w(4, h.cancel, h.idle, h.Step(), h.Log());
    // Set before Start(), so no step can find self null.
    self = &w;
    w.Start();
    w.Signal(4);
    ASSERT_TRUE(WaitUntil([&] { return h.StepCount() == 1; }));
    w.Signal(4);
    ::SetEvent(release);
    ::Sleep(600);
    // The second tick was pending when the step cleared its event, so only the first step ran.
    EXPECT_EQ(1u, h.StepCount());
    ::CloseHandle(release);
}

// A step whose event is set again before it ends (a host that answers slower than the minute
// that samples it) must not keep the steps after it from running.
TEST(CaptureWorker, AStepSetAgainWhileItRunsDoesNotStarveTheOthers)
{
    // The first, a middle and the last event, so that an order of preference in either direction
    // would show.
    for (int slow : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << "slow step " << slow);
        Harness h;
        CCaptureWorker* self = nullptr;
        std::atomic<int> slowRuns{0};
        h.body = [&](int i) {
            // Runs 1 to 39 signal the event again and the 40th does not, so the repetition ends by
            // itself.
            if (i == slow && ++slowRuns < 40) {
                self->Signal(slow);  // the next tick came while this one ran
                ::Sleep(10);
            }
        };
        CCaptureWorker w(4, h.cancel, h.idle, h.Step(), h.Log());
        self = &w;
        w.Start();
        w.Signal(slow);
        ASSERT_TRUE(WaitUntil([&] { return h.StepCount() >= 1; }));
        for (int other = 1; other <= 4; ++other)
            if (other != slow)
                w.Signal(other);
        ASSERT_TRUE(WaitUntil([&] { return h.StepCount() >= 8; }));
        // Keeps the worker from appending to steps while they are searched. Being declared after
        // w, the lock is released before w is destroyed.
        std::lock_guard<std::mutex> g(h.m);
        for (int other = 1; other <= 4; ++other) {
            if (other == slow)
                continue;
            auto at = std::find(h.steps.begin(), h.steps.end(), other);
            ASSERT_NE(at, h.steps.end()) << "step " << other << " never ran";
            // Taking turns with the slow step 1 gives 1, 2, 1, 3, 1, 4, where the last of the
            // others stands at index 5.
            EXPECT_LE(at - h.steps.begin(), 5) << "step " << other << " waited behind the slow one";
        }
    }
}

TEST(CaptureWorker, CancelledWorkerRunsNoStep)
{
    Harness h;
    CCaptureWorker w(2, h.cancel, h.idle, h.Step(), h.Log());
    w.Start();
    ::SetEvent(h.cancel);
    w.Signal(1);
    w.Signal(2);
    ::Sleep(400);
    // The cancel event is manual-reset and stays set, so it holds back both signalled steps.
    EXPECT_EQ(0u, h.StepCount());
}

TEST(CaptureWorker, StopWhileAStepHangsReturnsWithinItsBoundAndClosingEndsTheCall)
{
    Harness h;
    HANDLE connection = ::CreateEvent(NULL, TRUE, FALSE, NULL);  // set when "closed"
    std::atomic<bool> sawClose{false};
    // A call that hangs until the connection is closed, like a blocked RFC receive.
    h.body = [&](int) {
        if (::WaitForSingleObject(connection, 20000) == WAIT_OBJECT_0)
            sawClose = true;
        CCollectorException::Throw("processing canceled.");
    };
    CCaptureWorker w(2, h.cancel, h.idle, h.Step(), h.Log());
    w.Start();
    w.Signal(1);
    ASSERT_TRUE(WaitUntil([&] { return h.StepCount() == 1; }));

    // Without closing, the wait gives up after its bound.
    DWORD t0 = ::GetTickCount();
    // With no close function nothing ends the call, so the wait runs its full 300 ms; the lower
    // bound of 250 leaves room for the coarse tick count.
    EXPECT_FALSE(w.Stop(nullptr, 300));
    DWORD elapsed = ::GetTickCount() - t0;
    EXPECT_GE(elapsed, 250u);
    EXPECT_LT(elapsed, 3000u);

    // Closing the connection ends the call in flight and the worker becomes idle.
    EXPECT_TRUE(w.Stop([&] { ::SetEvent(connection); }, 10000));
    // Tells a call ended by the close from one whose own 20 second wait ran out, as both throw the
    // same exception.
    EXPECT_TRUE(sawClose.load());
    w.End();
    ASSERT_TRUE(WaitUntil([&] { return h.LogCount() == 1; }));
    EXPECT_EQ(CString("Collector Exception: processing canceled."), h.log[0]);
    ::CloseHandle(connection);
}

}  // namespace

}  // namespace capture_worker_test
