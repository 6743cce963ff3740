// Stop while a call hangs in the simulator: the close ends the call, so the stop and the end of
// the capture come well within the ten seconds a thread may take, nothing crashes, and every
// file written before stays whole, with the control files written after the stop.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CHostThread.h"
#include "CInstanceThread.h"
#include "CaptureDriver.h"
#include "CaptureErrorText.h"
#include "CaptureSimSuite.h"
#include "CaptureTestUtil.h"

namespace capture_stop_test {

using namespace captest;

namespace {

bool Busy(HANDLE idle)
{
    return ::WaitForSingleObject(idle, 0) == WAIT_TIMEOUT;
}

class CaptureStop : public CaptureSimSuite<CaptureStop> {};

TEST_F(CaptureStop, StopWhileACallHangsEndsWithinTheTimeOuts)
{
    // Which call hangs, the tick that makes a thread call it, and that thread's idle event.
    struct Case {
        const char* name;
        const char* fault;
        int event;
        std::function<HANDLE(CaptureDriver&)> idle;
    } cases[] = {
        {"instance thread in the workload read",
         "fault c40app_C40_00 SAPWL_STATREC_READ_FILE hang", CSystemThread::kFifteenMinute,
         [](CaptureDriver& d) { return d.Thread().InstanceThreads().at(0)->m_hIdle; }},
        {"instance thread in the tuning summary",
         "fault c40app_C40_00 SAPTUNE_GET_SUMMARY_STATISTIC hang", CSystemThread::kFiveMinute,
         [](CaptureDriver& d) { return d.Thread().InstanceThreads().at(0)->m_hIdle; }},
        {"host thread in the CPU sample", "fault c40app_C40_00 GET_CPU_ALL hang",
         CSystemThread::kMinute,
         [](CaptureDriver& d) { return d.Thread().HostThreads().at(0)->IdleEvent(); }},
        {"system thread in the server list", "fault c40app_C40_00 TH_SERVER_LIST hang",
         CSystemThread::kRefresh, [](CaptureDriver& d) { return d.Thread().m_hIdle; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ("OK", sim->Control("clear"));
        CaptureSettings s = C40DedicatedDatabase(ScratchDir("stop"));
        CaptureDriver driver(s, Control());
        std::string error;
        ASSERT_TRUE(driver.Begin(error)) << error;
        ASSERT_TRUE(driver.Minutes(16, error)) << error;  // a quarter hour of samples first
        std::string dir = static_cast<LPCTSTR>(driver.Thread().SessionDirectory());

        ASSERT_EQ("OK", sim->Control(c.fault));
        HANDLE idle = c.idle(driver);
        driver.Signal(c.event);
        ASSERT_TRUE(WaitFor([&] { return Busy(idle); }, 10000)) << "the call never started";
        ::Sleep(300);  // inside the call by now
        ASSERT_TRUE(Busy(idle)) << "the call did not hang";

        DWORD begin = ::GetTickCount();
        driver.Stop();
        DWORD stopped = ::GetTickCount() - begin;
        EXPECT_LT(stopped, 5000u) << "the stop waited for the hanging call";
        driver.WriteControlFiles();
        begin = ::GetTickCount();
        driver.End();
        EXPECT_LT(::GetTickCount() - begin, 5000u) << "the end waited for the hanging call";

        // Every file holds whole records, and the control files count what is there.
        auto instance = ReadAll(dir + "instance.col");
        ASSERT_EQ(719u, instance.size());
        auto rec = ReadAll(dir + "c40app_C40_00.rec");
        EXPECT_EQ(0u, rec.size() % 215);
        EXPECT_EQ(static_cast<std::int64_t>(rec.size() / 215), Le(instance, 687, 8));
        EXPECT_GT(rec.size(), 0u);
        auto st2 = ReadAll(dir + "c40app_C40_00.st2");
        EXPECT_EQ(static_cast<std::int64_t>(st2.size() / 36), Le(instance, 715, 4));
        EXPECT_EQ(0u, st2.size() % 36);
        auto host = ReadAll(dir + "host.col");
        ASSERT_EQ(175u, host.size());
        auto cpu = ReadAll(dir + "c40app.cpu");
        EXPECT_EQ(0u, cpu.size() % 52);
        EXPECT_EQ(static_cast<std::int64_t>(cpu.size() / 52), Le(host, 163, 4));
        EXPECT_GE(cpu.size() / 52, 16u);
        auto db = ReadAll(dir + "database.col");
        ASSERT_EQ(170u, db.size());
        EXPECT_EQ(static_cast<std::int64_t>(ReadAll(dir + "SAPOSCOL_c40db.cpu").size() / 52),
                  Le(db, 142, 4));
        EXPECT_EQ(120u, ReadAll(dir + "system.col").size());
        EXPECT_EQ(248u, ReadAll(dir + "timezone.ctl").size());
    }
}

// A control file that cannot be written (here a directory stands where it goes) leaves no control
// file at all, so the session cannot pass for a complete one, and the message names the file; once
// the way is clear the same capture writes them all.
TEST_F(CaptureStop, ControlFilesAreWrittenWholeOrNotAtAll)
{
    CaptureDriver driver(C31PickedDatabase(ScratchDir("controlfiles")), Control());
    std::string error;
    ASSERT_TRUE(driver.Begin(error)) << error;
    ASSERT_TRUE(driver.Minutes(2, error)) << error;
    const std::string dir = static_cast<LPCTSTR>(driver.Thread().SessionDirectory());
    driver.Stop();

    // Each file with its whole size: two hosts and three instances.
    const std::pair<const char*, std::size_t> files[] = {{"timezone.ctl", 248}, {"customer.col", 832},
                                                         {"qel.col", 1184},     {"system.col", 120},
                                                         {"host.col", 2 * 175}, {"instance.col", 3 * 719}};
    for (const char* blocked : {"customer.col", "instance.col"}) {
        SCOPED_TRACE(blocked);
        const std::string way = dir + blocked;
        ASSERT_TRUE(::CreateDirectoryA(way.c_str(), nullptr));
        CString text;
        try {
            driver.WriteControlFiles();
        } catch (CException* e) {
            text = CaptureErrorText(e);
            e->Delete();
        }
        EXPECT_EQ(0, text.Find(("Collector Exception: unable to write control file " + way + ": ").c_str()))
            << (LPCTSTR)text;
        for (const auto& f : files) {
            if (std::string(f.first) != blocked)
                EXPECT_FALSE(Exists(dir + f.first)) << f.first;
            EXPECT_FALSE(Exists(dir + f.first + ".tmp")) << f.first;
        }
        ::RemoveDirectoryA(way.c_str());
    }
    driver.WriteControlFiles();
    for (const auto& f : files) {
        EXPECT_EQ(f.second, ReadAll(dir + f.first).size()) << f.first;
        EXPECT_FALSE(Exists(dir + f.first + ".tmp")) << f.first;
    }
    driver.End();
}

}  // namespace

}  // namespace capture_stop_test
