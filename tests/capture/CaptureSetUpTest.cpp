// The capture's set-up against the simulator: a set-up that cannot go on aborts the capture
// (the main window is told, nothing is left running), and an application server that cannot be
// reached at the start neither keeps the servers after it from being captured nor loses its own
// capture once it answers again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CHostThread.h"
#include "CInstanceThread.h"
#include "CaptureDriver.h"
#include "CaptureSimSuite.h"
#include "CaptureTestUtil.h"

namespace capture_set_up_test {

using namespace captest;

namespace {

class CaptureSetUp : public CaptureSimSuite<CaptureSetUp> {};

TEST_F(CaptureSetUp, ASetUpThatCannotGoOnAbortsTheCapture)
{
    struct Case {
        const char* name;
        const char* password;
        bool dataIsAFile;
        const char* dbHost;  // a dedicated database host's collector destination, as typed
        const char* why;     // in the report of the abort
    } cases[] = {
        {"logon refused", "wrong", false, nullptr, "RFC Exception: "},
        {"the data folder is a file", "secret", true, nullptr, "unable to create data directory."},
        {"collector destination outside the session", "secret", false, "..\\..\\escdb",
         "Collector Exception: the collector destination \"..\\..\\escdb\" contains the path separator '\\' "
         "and cannot name the session's files."},
        {"collector destination a device", "secret", false, "NUL",
         "Collector Exception: the collector destination \"NUL\" is a device name and cannot name the session's "
         "files."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string scratch = ScratchDir("setup");
        CaptureSettings s = C31PickedDatabase(scratch);
        if (c.dbHost != nullptr) {
            s = C40DedicatedDatabase(scratch);
            s.dbHost = c.dbHost;
        }
        if (c.dataIsAFile) {
            std::string file = s.dataDir + "plain";
            CFile f(file.c_str(), CFile::modeCreate | CFile::modeWrite);
            f.Close();
            s.dataDir = file + "\\";
        }
        s.password = c.password;
        CaptureDriver driver(s, Control());
        std::string error;
        EXPECT_FALSE(driver.Begin(error));
        EXPECT_TRUE(driver.Aborted()) << error;
        const std::string why = static_cast<LPCTSTR>(driver.LastSystemReport());
        EXPECT_NE(std::string::npos, why.find(c.why)) << why;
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
    // Both logons of the server's set-up (its own thread's and its host's connection) are refused.
    ASSERT_EQ("OK", sim->Control("fault c31app_C31_01 LOGON refuse times 2"));
    CaptureDriver driver(C31PickedDatabase(ScratchDir("unreachable")), Control());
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
    auto log = ReadAll(dir + "c31app_C31_01.log");
    std::string text(log.begin(), log.end());
    EXPECT_NE(std::string::npos, text.find("c31app_C31_01 : RFC Exception: ")) << text;
    driver.End();
}

// A server whose logon hangs at the capture's start gets no tick until its set-up is over: a tick
// would ping the connection not yet open and open a second one on the thread still logging on.
TEST_F(CaptureSetUp, NoTickReachesAServerStillSettingUp)
{
    const char hanging[] = "c31app_C31_01";
    ASSERT_EQ("OK", sim->Control(std::string("fault ") + hanging + " LOGON hang"));
    CaptureDriver driver(C31PickedDatabase(ScratchDir("settingup")), Control());
    CSystemThread& t = driver.Thread();
    t.Start();
    t.Signal(CSystemThread::kSetUp);
    auto find = [&](const char* name) -> CInstanceThread* {
        for (CInstanceThread* i : t.InstanceThreads())
            if (i->InstanceName() == name)
                return i;
        return nullptr;
    };
    CInstanceThread* inst = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (inst = find(hanging)) != nullptr; }, 10000));
    ASSERT_TRUE(WaitFor([&] { return ::WaitForSingleObject(inst->m_hIdle, 0) == WAIT_TIMEOUT; }, 10000));
    ::Sleep(300);  // in its logon by now

    driver.Signal(CSystemThread::kInstanceKeepAlive);
    driver.Signal(CSystemThread::kFiveMinute);
    const std::string dir = static_cast<LPCTSTR>(t.SessionDirectory());
    ASSERT_TRUE(WaitFor([&] { return Exists(dir + "c31app_C31_00.st2"); }, 10000)) << "the ticks went nowhere";
    ::Sleep(500);
    EXPECT_EQ(0, inst->StepsDone()) << "a tick ran on the server still setting up";
    EXPECT_FALSE(Exists(dir + hanging + ".st2"));
    const std::vector<unsigned char> log = ReadAll(dir + hanging + ".log");
    EXPECT_TRUE(log.empty()) << std::string(log.begin(), log.end());
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(inst->m_hIdle, 0)) << "the logon did not hang";

    DWORD begin = ::GetTickCount();
    driver.Stop();
    EXPECT_LT(::GetTickCount() - begin, 5000u);
    driver.End();
}

TEST_F(CaptureSetUp, AReadThatCannotBeWrittenIsReadAgain)
{
    // The workload read continues from a record number the system hands out; it moves on only
    // once the records are on disk, so the window of a failed write comes again with the next.
    CaptureSettings s = C40DedicatedDatabase(ScratchDir("unwritable"));
    CaptureDriver driver(s, Control());
    std::string error;
    ASSERT_TRUE(driver.Begin(error)) << error;
    ASSERT_TRUE(driver.Minutes(14, error)) << error;
    std::string dir = static_cast<LPCTSTR>(driver.Thread().SessionDirectory());
    std::string rec = dir + "c40app_C40_00.rec";
    ASSERT_TRUE(::CreateDirectory(rec.c_str(), NULL));  // the file cannot be opened now
    ASSERT_TRUE(driver.Minutes(1, error)) << error;
    CInstanceThread* inst = driver.Thread().InstanceThreads().at(0);
    EXPECT_EQ(0, inst->StatRecords());
    ASSERT_TRUE(::RemoveDirectory(rec.c_str()));
    ASSERT_TRUE(driver.Minutes(15, error)) << error;
    driver.Stop();

    // Every step that ended in the whole captured time is in the file, once.
    const std::int64_t first = inst->FirstWindowStart(), next = inst->NextWindowStart();
    EXPECT_EQ(first + 1800 + 1, next);
    std::string answer = sim->Control("statrecords c40app_C40_00 " +
                                      std::string(CTime(first).Format("%Y%m%d%H%M%S")) + " " +
                                      std::string(CTime(next - 1).Format("%Y%m%d%H%M%S")));
    ASSERT_EQ(0u, answer.find("OK ")) << answer;
    const long served = std::atol(answer.c_str() + 3);
    EXPECT_GT(served, 0);
    EXPECT_EQ(served, inst->StatRecords());
    EXPECT_EQ(static_cast<std::size_t>(served) * 215, ReadAll(rec).size());
    driver.End();
}

}  // namespace

}  // namespace capture_set_up_test
