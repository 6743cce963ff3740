// One application server goes down in the middle of a capture. Its calls reset (the simulator's
// "refuse"): the failure is logged, the server is tried again on later ticks, and every other
// instance and host goes on capturing. Its logon hangs after a reconnect (a partner that accepts
// and never answers): Stop ends the logon, so Stop and the end of the capture take seconds, not
// the call time-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CHostThread.h"
#include "CInstanceThread.h"
#include "CaptureDriver.h"
#include "CaptureSimSuite.h"
#include "CaptureTestUtil.h"

namespace capture_instance_down_test {

using namespace captest;

namespace {

class CaptureInstanceDown : public CaptureSimSuite<CaptureInstanceDown> {};

const char kDown[] = "c31app_C31_01";  // the second instance on c31app: the host samples through the first

CInstanceThread* Instance(CSystemThread& t, const char* name)
{
    for (CInstanceThread* i : t.InstanceThreads())
        if (i->InstanceName() == name)
            return i;
    return nullptr;
}

CHostThread* Host(CSystemThread& t, const char* name)
{
    for (CHostThread* h : t.HostThreads())
        if (h->HostName() == name)
            return h;
    return nullptr;
}

TEST_F(CaptureInstanceDown, TheOthersCaptureOnWhileOneInstanceResetsItsCalls)
{
    CaptureDriver driver(C31PickedDatabase(ScratchDir("instancedown")), Control());
    std::string error;
    ASSERT_TRUE(driver.Begin(error)) << error;
    ASSERT_TRUE(driver.Minutes(6, error)) << error;  // 10:06: the first buffer samples are in
    CSystemThread& t = driver.Thread();
    const std::string dir = static_cast<LPCTSTR>(t.SessionDirectory());
    ASSERT_EQ(36u, ReadAll(dir + kDown + ".st2").size());

    ASSERT_EQ("OK", sim->Control(std::string("fault ") + kDown + " * refuse"));
    const std::vector<std::string> growing = {"c31app_C31_00.st2", "c31db_C31_02.st2", "c31app_C31_00.rec",
                                              "c31db_C31_02.rec", "c31app.cpu", "c31db.cpu"};
    std::vector<std::size_t> before;
    for (const std::string& f : growing)
        before.push_back(ReadAll(dir + f).size());
    ASSERT_TRUE(driver.Minutes(10, error)) << error;  // past 10:15: buffers, statistics, samples
    for (std::size_t i = 0; i < growing.size(); ++i)
        EXPECT_GT(ReadAll(dir + growing[i]).size(), before[i]) << growing[i] << " stopped growing";
    EXPECT_EQ(36u, ReadAll(dir + kDown + ".st2").size());
    const std::vector<unsigned char> log = ReadAll(dir + kDown + ".log");
    EXPECT_NE(std::string::npos, std::string(log.begin(), log.end()).find("connection to partner broken"));

    // Up again: the next ticks reconnect it.
    ASSERT_EQ("OK", sim->Control("clear"));
    ASSERT_TRUE(driver.Minutes(6, error)) << error;  // 10:22: a buffer sample at 10:20
    EXPECT_EQ(72u, ReadAll(dir + kDown + ".st2").size());

    DWORD begin = ::GetTickCount();
    driver.Stop();
    EXPECT_LT(::GetTickCount() - begin, 5000u);
    driver.WriteControlFiles();
    driver.End();
    EXPECT_EQ(3u * 719, ReadAll(dir + "instance.col").size());
    EXPECT_EQ(2u * 175, ReadAll(dir + "host.col").size());
}

// The host's first instance goes down: the host's figures come through its other instance
// meanwhile, and the first is tried again at every tick until it is back.
TEST_F(CaptureInstanceDown, TheHostSamplesThroughItsOtherInstanceWhileTheFirstIsDown)
{
    const char first[] = "c31app_C31_00";
    CaptureDriver driver(C31PickedDatabase(ScratchDir("firstdown")), Control());
    std::string error;
    ASSERT_TRUE(driver.Begin(error)) << error;
    ASSERT_TRUE(driver.Minutes(6, error)) << error;
    const std::string dir = static_cast<LPCTSTR>(driver.Thread().SessionDirectory());

    ASSERT_EQ("OK", sim->Control(std::string("fault ") + first + " * refuse"));
    const std::vector<std::string> growing = {"c31app.cpu", "c31app.mem", "c31app_C31_01.st2", "c31db.cpu"};
    std::vector<std::size_t> before;
    for (const std::string& f : growing)
        before.push_back(ReadAll(dir + f).size());
    const std::size_t firstBefore = ReadAll(dir + first + ".st2").size();
    ASSERT_TRUE(driver.Minutes(6, error)) << error;
    for (std::size_t i = 0; i < growing.size(); ++i)
        EXPECT_GT(ReadAll(dir + growing[i]).size(), before[i]) << growing[i] << " stopped growing";
    EXPECT_EQ(firstBefore, ReadAll(dir + first + ".st2").size());

    ASSERT_EQ("OK", sim->Control("clear"));
    ASSERT_TRUE(driver.Minutes(6, error)) << error;
    EXPECT_GT(ReadAll(dir + first + ".st2").size(), firstBefore) << "the first instance did not come back";
    const std::size_t cpu = ReadAll(dir + "c31app.cpu").size();
    ASSERT_TRUE(driver.Minutes(2, error)) << error;
    EXPECT_GT(ReadAll(dir + "c31app.cpu").size(), cpu);

    driver.Stop();
    driver.WriteControlFiles();
    driver.End();
    EXPECT_EQ(2u * 175, ReadAll(dir + "host.col").size());
}

// The instance the system thread itself talks to stops answering (its calls hang until the call
// time-out): the clock's ticks still reach every other thread, which go on capturing.
TEST_F(CaptureInstanceDown, AHangingSystemConnectionHoldsUpNoTick)
{
    CaptureDriver driver(C31PickedDatabase(ScratchDir("systemhangs")), Control());
    std::string error;
    ASSERT_TRUE(driver.Begin(error)) << error;
    ASSERT_TRUE(driver.Minutes(6, error)) << error;
    const std::string dir = static_cast<LPCTSTR>(driver.Thread().SessionDirectory());

    ASSERT_EQ("OK", sim->Control("fault c31app_C31_00 * hang"));
    driver.Signal(CSystemThread::kRefresh);  // its ping now waits for an answer
    ::Sleep(500);
    const std::vector<std::string> growing = {"c31db_C31_02.st2", "c31db.cpu"};
    std::vector<std::size_t> before;
    for (const std::string& f : growing)
        before.push_back(ReadAll(dir + f).size());
    driver.Signal(CSystemThread::kFiveMinute);
    driver.Signal(CSystemThread::kMinute);
    for (std::size_t i = 0; i < growing.size(); ++i)
        EXPECT_TRUE(WaitFor([&] { return ReadAll(dir + growing[i]).size() > before[i]; }, 10000))
            << growing[i] << " stayed at " << before[i] << " bytes";

    DWORD begin = ::GetTickCount();
    driver.Stop();
    EXPECT_LT(::GetTickCount() - begin, 5000u);
    driver.WriteControlFiles();
    driver.End();
}

TEST_F(CaptureInstanceDown, StopEndsALogonThatHangs)
{
    CaptureDriver driver(C31PickedDatabase(ScratchDir("logonhangs")), Control());
    std::string error;
    ASSERT_TRUE(driver.Begin(error)) << error;
    ASSERT_TRUE(driver.Minutes(2, error)) << error;
    CSystemThread& t = driver.Thread();
    CInstanceThread* instance = Instance(t, kDown);
    CHostThread* host = Host(t, "c31app");
    ASSERT_NE(nullptr, instance);
    ASSERT_NE(nullptr, host);

    // The ping resets, the reconnect's logon gets no answer: both the instance thread and the
    // host thread (whose second connection is this instance's) hang in the logon.
    ASSERT_EQ("OK", sim->Control(std::string("fault ") + kDown + " RFC_PING refuse"));
    ASSERT_EQ("OK", sim->Control(std::string("fault ") + kDown + " LOGON hang"));
    driver.Signal(CSystemThread::kInstanceKeepAlive);
    driver.Signal(CSystemThread::kMinute);
    auto busy = [](HANDLE idle) { return ::WaitForSingleObject(idle, 0) == WAIT_TIMEOUT; };
    ASSERT_TRUE(WaitFor([&] { return busy(instance->m_hIdle) && host->Busy(); }, 10000));
    ::Sleep(1500);  // both reconnects are waiting for their logon by now
    ASSERT_TRUE(busy(instance->m_hIdle) && host->Busy()) << "no logon hangs";

    DWORD begin = ::GetTickCount();
    driver.Stop();
    EXPECT_LT(::GetTickCount() - begin, 5000u) << "the stop waited for the logon";
    driver.WriteControlFiles();
    begin = ::GetTickCount();
    driver.End();
    EXPECT_LT(::GetTickCount() - begin, 5000u) << "the end waited for the logon";
}

}  // namespace

}  // namespace capture_instance_down_test
