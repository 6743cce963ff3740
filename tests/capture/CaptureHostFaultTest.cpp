// Faults on a host's connections beyond one failing server: every instance of the host hanging at
// once, an instance that answers later than the host waits for, and hangs that end at the RFC
// time-out and are followed by reopens. The other host samples on every minute; the failing host's
// files hold at most one sample a minute (a late answer is not written besides the sample the next
// instance gave) and, where an instance still answers, one every minute; host.col counts what is
// on disk; Stop takes seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureDriver.h"
#include "CaptureSimSuite.h"
#include "CaptureTestUtil.h"
#include "SampleRecords.h"

namespace capture_host_fault_test {

using namespace captest;

namespace {

class CaptureHostFault : public CaptureSimSuite<CaptureHostFault> {};

std::size_t Size(const std::string& path)
{
    return ReadAll(path).size();
}

TEST_F(CaptureHostFault, TheHostsFilesHoldOneSampleAMinuteWhateverItsConnectionsDo)
{
    struct Case {
        const char* name;
        std::vector<std::string> faults;  // on c31app's instances, after the first minute
        const char* timeOutMs;            // the RFC time-out ("" the default)
        DWORD lateMs;                     // how long a late answer may take to come in before Stop
        bool sampled;                     // c31app's samples go on every minute
    } cases[] = {
        {"both instances hang", {"c31app_C31_00 * hang", "c31app_C31_01 * hang"}, "", 0, false},
        {"the first instance answers late", {"c31app_C31_00 GET_CPU_ALL slow 4500 times 1"}, "", 3000, true},
        {"the first instance hangs until the time-out", {"c31app_C31_00 * hang"}, "1500", 0, true},
        {"both hang until the time-out", {"c31app_C31_00 * hang", "c31app_C31_01 * hang"}, "1500", 0, false},
    };
    const int minutes = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedRfcTimeOut timeOut(c.timeOutMs);
        ASSERT_EQ("OK", sim->Control("clear"));
        CaptureSettings s = C31PickedDatabase(ScratchDir("hostfault"));
        s.appServer = "c31db";
        s.systemNumber = "02";
        s.settleMs = 15000;
        CaptureDriver driver(s, Control());
        for (const char* held : {"c31app_C31_00", "c31app_C31_01"})
            driver.LeaveUnsettled(held);
        if (!c.sampled)
            driver.LeaveUnsettled("c31app");
        std::string error;
        ASSERT_TRUE(driver.Begin(error)) << error;
        const std::string dir = static_cast<LPCTSTR>(driver.Thread().SessionDirectory());
        ASSERT_TRUE(driver.Minutes(1, error)) << error;
        for (const std::string& f : c.faults)
            ASSERT_EQ("OK", sim->Control("fault " + f));
        for (int minute = 2; minute <= 1 + minutes; ++minute) {
            const std::size_t before = Size(dir + "c31db.cpu");
            ASSERT_TRUE(driver.Minutes(1, error)) << error << " at minute " << minute;
            EXPECT_GT(Size(dir + "c31db.cpu"), before) << "c31db.cpu did not grow at minute " << minute;
        }
        ::Sleep(c.lateMs);
        const DWORD begin = ::GetTickCount();
        driver.Stop();
        EXPECT_LT(::GetTickCount() - begin, 5000u) << "the stop waited for the failing host";
        driver.WriteControlFiles();
        driver.End();

        // The first minute's sample and one for each minute after at most; every minute's where one answers.
        const std::size_t samples = Size(dir + "c31app.cpu") / qel::capture::tagCPU_SAMPLE.size;
        EXPECT_LE(samples, static_cast<std::size_t>(1 + minutes)) << "a minute's sample written twice";
        if (c.sampled)
            EXPECT_EQ(static_cast<std::size_t>(1 + minutes), samples) << "minutes without a sample";
        EXPECT_EQ(2u * qel::reduction::tagHOST_CTL::size, Size(dir + "host.col"));
        EXPECT_EQ("", HostRecordsAgainstFiles(dir));
    }
}

}  // namespace

}  // namespace capture_host_fault_test
