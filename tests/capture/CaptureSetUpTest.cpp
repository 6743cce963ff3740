// The capture's set-up against the simulator: a set-up that cannot go on aborts the capture
// (the main window is told, nothing is left running), and an application server that cannot be
// reached at the start neither keeps the servers after it from being captured nor loses its own
// capture once it answers again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CHostThread.h"
#include "CInstanceThread.h"
#include "CaptureDriver.h"
#include "CaptureTestUtil.h"
#include "FmRequestClasses.h"
#include "SapSimProcess.h"

using namespace captest;

namespace {

class CaptureSetUp : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FmLinkRequestClasses();
        sim = new qeltest::SapSimProcess;
        if (!sim->Start("../../capture/landscapes/capture.txt", startError)) {
            delete sim;
            sim = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete sim;
        sim = nullptr;
    }
    void SetUp() override
    {
        if (sim == nullptr)
            GTEST_SKIP() << startError;
        ASSERT_EQ("OK", sim->Control("clear"));
    }
    static CaptureDriver::Control Control()
    {
        return [](const std::string& c) { return sim->Control(c); };
    }

    static qeltest::SapSimProcess* sim;
    static std::string startError;
};

qeltest::SapSimProcess* CaptureSetUp::sim = nullptr;
std::string CaptureSetUp::startError;

TEST_F(CaptureSetUp, ASetUpThatCannotGoOnAbortsTheCapture)
{
    struct Case {
        const char* name;
        const char* password;
        bool dataIsAFile;
    } cases[] = {
        {"logon refused", "wrong", false},
        {"no session directory", "secret", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureSettings s;
        s.dataDir = ScratchDir("setup");
        if (c.dataIsAFile) {
            std::string file = s.dataDir + "plain";
            CFile f(file.c_str(), CFile::modeCreate | CFile::modeWrite);
            f.Close();
            s.dataDir = file + "\\";
        }
        s.appServer = "c31app";
        s.password = c.password;
        s.pickedHost = "c31db";
        CaptureDriver driver(s, Control());
        std::string error;
        EXPECT_FALSE(driver.Begin(error));
        EXPECT_TRUE(driver.Aborted()) << error;
        EXPECT_TRUE(driver.Thread().InstanceThreads().empty());
        EXPECT_TRUE(driver.Thread().HostThreads().empty());
        EXPECT_TRUE(driver.Thread().SessionDirectory().IsEmpty());
        // Stop, control files and end still work, and write nothing.
        driver.Stop();
        driver.WriteControlFiles();
        driver.End();
    }
}

TEST_F(CaptureSetUp, AnUnreachableServerDoesNotHoldUpTheOthers)
{
    ASSERT_EQ("OK", sim->Control("fault c31app_C31_01 LOGON refuse times 1"));
    CaptureSettings s;
    s.dataDir = ScratchDir("unreachable");
    s.appServer = "c31app";
    s.pickedHost = "c31db";
    CaptureDriver driver(s, Control());
    std::string error;
    ASSERT_TRUE(driver.Begin(error)) << error;
    // Every server of the list has its threads after the one set-up.
    EXPECT_EQ(3u, driver.Thread().InstanceThreads().size());
    EXPECT_EQ(2u, driver.Thread().HostThreads().size());
    ASSERT_TRUE(driver.Minutes(16, error)) << error;
    std::string dir = static_cast<LPCTSTR>(driver.Thread().SessionDirectory());
    driver.Stop();
    driver.WriteControlFiles();

    std::int64_t firstWindow = 0;
    for (CInstanceThread* i : driver.Thread().InstanceThreads()) {
        std::string name = static_cast<LPCTSTR>(i->InstanceName());
        SCOPED_TRACE(name);
        // The keep-alive of the once-only step opened the refused one again and started its
        // read windows then, not in 1970.
        EXPECT_GT(i->StatRecords(), 0);
        EXPECT_EQ(3, i->St2Records());
        EXPECT_TRUE(Exists(dir + name + ".pfl"));
        EXPECT_EQ(280u, ReadAll(dir + name + ".wp").size());
        if (firstWindow == 0)
            firstWindow = i->FirstWindowStart();
        EXPECT_EQ(firstWindow, i->FirstWindowStart());
        EXPECT_EQ(firstWindow + 900 + 1, i->NextWindowStart());
    }
    EXPECT_EQ(3u * 719, ReadAll(dir + "instance.col").size());
    auto log = ReadAll(dir + "C31.log");
    std::string text(log.begin(), log.end());
    EXPECT_NE(std::string::npos, text.find("c31app_C31_01 : RFC Exception: ")) << text;
    driver.End();
}

}  // namespace
