// Ticks that arrive while an instance thread is busy: the events are auto-reset, so several
// ticks of one kind during a long step make at most one further step, and the buffer and
// statistics steps clear their own event at their end, so their ticks that came meanwhile are
// dropped. An instance that does not answer even to a close holds Stop only for its wait.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CInstanceThread.h"
#include "CaptureDriver.h"
#include "CaptureSimSuite.h"
#include "CaptureTestUtil.h"

namespace capture_tick_test {

using namespace captest;

namespace {

bool Idle(HANDLE idle)
{
    return ::WaitForSingleObject(idle, 0) == WAIT_OBJECT_0;
}

class CaptureTicksSim : public CaptureSimSuite<CaptureTicksSim> {};

TEST_F(CaptureTicksSim, TicksDuringALongStep)
{
    struct Case {
        const char* name;
        const char* slow;  // the call that takes long, once
        int event;         // the system thread's tick that makes the instance call it
        long steps;        // instance steps that three ticks make
        int st2;           // buffer samples they append
    } cases[] = {
        {"keep-alive", "fault c40app_C40_00 RFC_PING slow 2500 times 1",
         CSystemThread::kInstanceKeepAlive, 2, 0},
        {"buffer statistics", "fault c40app_C40_00 SAPTUNE_GET_SUMMARY_STATISTIC slow 2500 times 1",
         CSystemThread::kFiveMinute, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ("OK", sim->Control("clear"));
        CaptureSettings s = C40DedicatedDatabase(ScratchDir("ticks"));
        CaptureDriver driver(s, Control());
        std::string error;
        ASSERT_TRUE(driver.Begin(error)) << error;
        CInstanceThread* inst = driver.Thread().InstanceThreads().at(0);
        const long steps = inst->StepsDone();
        const int st2 = inst->St2Records();
        const long systemSteps = driver.Thread().StepsDone();

        ASSERT_EQ("OK", sim->Control(c.slow));
        driver.Signal(c.event);
        ASSERT_TRUE(WaitFor([&] { return !Idle(inst->m_hIdle); }, 10000));
        driver.Signal(c.event);
        ASSERT_TRUE(WaitFor([&] { return driver.Thread().StepsDone() >= systemSteps + 2; }, 10000));
        driver.Signal(c.event);
        ASSERT_TRUE(WaitFor([&] { return driver.Thread().StepsDone() >= systemSteps + 3; }, 10000));
        ASSERT_FALSE(Idle(inst->m_hIdle)) << "the slow call ended before the other ticks came";

        // Settled: idle, and no step for half a second.
        long last = -1;
        ASSERT_TRUE(WaitFor(
            [&] {
                if (!Idle(inst->m_hIdle) || inst->StepsDone() != last) {
                    last = inst->StepsDone();
                    return false;
                }
                ::Sleep(500);
                return Idle(inst->m_hIdle) && inst->StepsDone() == last;
            },
            20000));
        EXPECT_EQ(c.steps, inst->StepsDone() - steps);
        EXPECT_EQ(c.st2, inst->St2Records() - st2);
        driver.Stop();
        driver.End();
    }
}

// An instance whose keep-alive neither answers nor fails when its connection is closed.
class CDeafInstance : public CInstanceThread {
public:
    CDeafInstance(const CString& dir) : CInstanceThread("deaf_D01_00", "deaf", dir)
    {
        m_release = ::CreateEvent(NULL, TRUE, FALSE, NULL);
        m_entered = ::CreateEvent(NULL, TRUE, FALSE, NULL);
    }
    ~CDeafInstance() override
    {
        ::SetEvent(m_release);
        End();
        ::CloseHandle(m_release);
        ::CloseHandle(m_entered);
    }
    void RfcPing() override
    {
        ::SetEvent(m_entered);
        ::WaitForSingleObject(m_release, 20000);
    }
    void Close() override {}
    HANDLE m_release;
    HANDLE m_entered;
};

TEST(CaptureTicks, StopOfAThreadThatDoesNotAnswerIsBounded)
{
    std::string dir = ScratchDir("deaf");
    CDeafInstance inst(dir.c_str());
    inst.Start();
    inst.Signal(CInstanceThread::kKeepAliveEvent);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(inst.m_entered, 10000));
    DWORD begin = ::GetTickCount();
    EXPECT_FALSE(inst.Stop(300));
    DWORD took = ::GetTickCount() - begin;
    EXPECT_GE(took, 250u);
    EXPECT_LT(took, 5000u);
    ::SetEvent(inst.m_release);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(inst.m_hIdle, 10000));
}

}  // namespace

}  // namespace capture_tick_test
