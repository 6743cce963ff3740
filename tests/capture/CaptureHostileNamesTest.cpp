// Names from the partner's server list become the session's file names: a server whose name or
// host name could reach outside the session directory is refused with a message, and the honest
// servers beside it are captured.
#include <gtest/gtest.h>

#include <string>

#include "CHostThread.h"
#include "CInstanceThread.h"
#include "CaptureDriver.h"
#include "CaptureSimSuite.h"
#include "CaptureTestUtil.h"

namespace capture_hostile_names_test {

using namespace captest;

namespace {

class CaptureHostileNames : public CaptureSimSuite<CaptureHostileNames> {
public:
    static constexpr const char* kLandscape = "../../capture/landscapes/hostile.txt";
};

// Files directly in dir whose names start with prefix.
int CountFiles(const std::string& dir, const std::string& prefix)
{
    WIN32_FIND_DATA data;
    HANDLE find = ::FindFirstFile((dir + prefix + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int n = 0;
    do
        ++n;
    while (::FindNextFile(find, &data));
    ::FindClose(find);
    return n;
}

TEST_F(CaptureHostileNames, AServerNamedOutsideTheSessionIsRefusedAndTheOthersCaptured)
{
    // The session lies two levels below scratch, where "../../esc" would lead.
    std::string scratch = ScratchDir("hostile");
    CaptureSettings s;
    s.dataDir = scratch + "data\\";
    ::CreateDirectory(s.dataDir.c_str(), NULL);
    s.appServer = "hosapp";
    s.pickedHost = "hosapp";
    CaptureDriver driver(s, Control());
    std::string error;
    ASSERT_TRUE(driver.Begin(error)) << error;
    ASSERT_TRUE(driver.Minutes(6, error)) << error;
    std::string dir = static_cast<LPCTSTR>(driver.Thread().SessionDirectory());
    driver.Stop();
    driver.WriteControlFiles();

    EXPECT_EQ(0, CountFiles(scratch, "esc")) << "nothing was written outside the session";
    EXPECT_EQ(0, CountFiles(dir, "esc"));
    ASSERT_EQ(1u, driver.Thread().InstanceThreads().size());
    EXPECT_EQ(CString("hosapp_HOS_00"), driver.Thread().InstanceThreads()[0]->InstanceName());
    ASSERT_EQ(1u, driver.Thread().HostThreads().size());
    EXPECT_GT(driver.Thread().HostThreads()[0]->CpuRecords(), 0);
    auto log = ReadAll(dir + "HOS.log");
    std::string text(log.begin(), log.end());
    const std::string refused = "server \"../../esc_HOS_01\" not captured: its name contains the path separator '/'.";
    std::size_t at = text.find(refused);
    EXPECT_NE(std::string::npos, at) << text;
    EXPECT_EQ(std::string::npos, text.find(refused, at + 1)) << "told once, not at every refresh";
    driver.End();
}

TEST_F(CaptureHostileNames, ASessionWithoutServersStillHasEveryControlFile)
{
    // Its only server is refused: no instance or host thread; the control files that carry their
    // records are there and empty, so the session reads as one of no servers.
    CaptureSettings s;
    s.dataDir = ScratchDir("noservers");
    s.appServer = "..esc";
    s.systemNumber = "02";
    s.pickedHost = "..esc";
    CaptureDriver driver(s, Control());
    std::string error;
    ASSERT_TRUE(driver.Begin(error)) << error;
    ASSERT_TRUE(driver.Minutes(1, error)) << error;
    std::string dir = static_cast<LPCTSTR>(driver.Thread().SessionDirectory());
    EXPECT_TRUE(driver.Thread().InstanceThreads().empty());
    EXPECT_TRUE(driver.Thread().HostThreads().empty());
    driver.Stop();
    driver.WriteControlFiles();
    for (const char* name : {"host.col", "instance.col"}) {
        EXPECT_TRUE(Exists(dir + name)) << name;
        EXPECT_EQ(0u, ReadAll(dir + name).size()) << name;
    }
    EXPECT_EQ(120u, ReadAll(dir + "system.col").size());
    driver.End();
}

}  // namespace

}  // namespace capture_hostile_names_test
