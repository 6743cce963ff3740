// A dedicated database host that stops answering: the simulator keeps every collector call made
// through its destination open without a reply (the call would wait out the RFC time-out, longer
// than the minute that asks for the next sample). Its samples stop; the minutes, the quarter-hour
// dialog-step reads and the server list go on, and Stop ends the hung call at once.
#include <gtest/gtest.h>

#include <string>

#include "CInstanceThread.h"
#include "CaptureDriver.h"
#include "CaptureSimSuite.h"
#include "CaptureTestUtil.h"
#include "SampleRecords.h"

namespace capture_hung_host_test {

using namespace captest;

namespace {

class CaptureHungHost : public CaptureSimSuite<CaptureHungHost> {};

// The waits end on their event; their bounds only keep a broken capture from hanging the run, and
// are generous so that a loaded machine does not fail the test (the threads' own settling waits
// keep the driver's default bound too).
constexpr DWORD kEventWaitMs = 60000;
// A stop that waited for the hung call would take the RFC time-out, two minutes: well above this.
constexpr DWORD kHungCallBoundMs = 20000;

TEST_F(CaptureHungHost, OtherWorkGoesOnWhileTheDatabaseHostHangs)
{
    struct Case {
        const char* appServer;
        const char* systemNumber;
        const char* destination;
        const qel::capture::SampleLayout& firstSample;  // the database host's first file
        std::size_t countAt;  // where database.col counts its records
    } cases[] = {
        {"c40app", "00", "SAPOSCOL_c40db", qel::capture::tagCPU_SAMPLE, 142},
        {"c46app", "10", "SAPOSCOL_c46db", qel::capture::tagSPG_SAMPLE, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        ASSERT_EQ("OK", sim->Control("clear"));
        CaptureSettings s;
        s.dataDir = ScratchDir("hunghost");
        s.appServer = c.appServer;
        s.systemNumber = c.systemNumber;
        s.dedicated = 1;
        s.dbHost = c.destination;
        s.settleDatabaseHost = false;
        CaptureDriver driver(s, Control());
        std::string error;
        ASSERT_TRUE(driver.Begin(error)) << error;
        CSystemThread& t = driver.Thread();
        ASSERT_TRUE(driver.Minutes(2, error)) << error;  // 10:02, two samples
        ASSERT_TRUE(WaitFor([&] { return t.DatabaseHostStepsDone() == 2; }, kEventWaitMs));
        const std::string dir = static_cast<LPCTSTR>(t.SessionDirectory());
        const std::string samples = dir + c.destination + c.firstSample.extension;
        const std::size_t recordSize = c.firstSample.size;
        ASSERT_EQ(2 * recordSize, ReadAll(samples).size());

        ASSERT_EQ("OK", sim->Control(std::string("fault @") + c.destination + " * hang"));
        // Past the quarter hour at 10:15, the database host asked every minute.
        ASSERT_TRUE(driver.Minutes(16, error)) << error;
        EXPECT_EQ(2, t.DatabaseHostStepsDone()) << "a sample of the hung host ended";
        EXPECT_EQ(2 * recordSize, ReadAll(samples).size());
        // The quarter-hour read ran on every instance, and the refresh of the last minute too.
        ASSERT_TRUE(WaitFor([&] { return t.StatisticsCaptured() == 1; }, kEventWaitMs));
        for (CInstanceThread* i : t.InstanceThreads()) {
            const std::string rec = dir + static_cast<LPCTSTR>(i->InstanceName()) + ".rec";
            EXPECT_GT(ReadAll(rec).size(), 0u) << rec << ": no dialog steps while the host hung";
        }

        DWORD begin = ::GetTickCount();
        driver.Stop();
        EXPECT_LT(::GetTickCount() - begin, kHungCallBoundMs) << "the stop waited for the hung call";
        driver.WriteControlFiles();
        begin = ::GetTickCount();
        driver.End();
        EXPECT_LT(::GetTickCount() - begin, kHungCallBoundMs) << "the end waited for the hung call";
        auto db = ReadAll(dir + "database.col");
        ASSERT_EQ(170u, db.size());
        EXPECT_EQ(2, Le(db, c.countAt, 4)) << "the count of the samples on disk";
    }
}

// The instance the system thread logs on to stops answering (every call waits out the RFC
// time-out, shortened here): the dedicated database host's samples go on through the system's
// other instance from the next minute on.
TEST_F(CaptureHungHost, TheDatabaseHostIsSampledThroughAnotherInstanceWhenTheSystemsOwnHangs)
{
    const ScopedRfcTimeOut timeOut("2000");
    CaptureSettings s;
    s.dataDir = ScratchDir("ownhangs");
    s.appServer = "c46app";
    s.systemNumber = "10";
    s.dedicated = 1;
    s.dbHost = "SAPOSCOL_c46db";
    CaptureDriver driver(s, Control());
    std::string error;
    ASSERT_TRUE(driver.Begin(error)) << error;
    ASSERT_TRUE(driver.Minutes(1, error)) << error;
    const std::string dir = static_cast<LPCTSTR>(driver.Thread().SessionDirectory());
    const std::string paging = dir + "SAPOSCOL_c46db.spg";
    ASSERT_EQ(qel::capture::tagSPG_SAMPLE.size, ReadAll(paging).size());

    const char own[] = "c46app_C46_10";
    ASSERT_EQ("OK", sim->Control(std::string("fault ") + own + " * hang"));
    for (const char* held : {"system", own, "c46app"})
        driver.LeaveUnsettled(held);
    ASSERT_TRUE(driver.Minutes(1, error)) << error;  // this minute's sample waits out the time-out
    for (int minute = 3; minute <= 6; ++minute) {
        const std::size_t before = ReadAll(paging).size();
        ASSERT_TRUE(driver.Minutes(1, error)) << error;
        EXPECT_EQ(before + qel::capture::tagSPG_SAMPLE.size, ReadAll(paging).size())
            << "no database host sample at minute " << minute;
    }
    EXPECT_GT(ReadAll(dir + "c46ci_C46_11.st2").size(), 0u);

    DWORD begin = ::GetTickCount();
    driver.Stop();
    EXPECT_LT(::GetTickCount() - begin, kHungCallBoundMs);
    driver.WriteControlFiles();
    driver.End();
    auto db = ReadAll(dir + "database.col");
    ASSERT_EQ(170u, db.size());
    EXPECT_EQ(static_cast<std::int64_t>(ReadAll(paging).size() / qel::capture::tagSPG_SAMPLE.size), Le(db, 150, 4));
}

}  // namespace

}  // namespace capture_hung_host_test
