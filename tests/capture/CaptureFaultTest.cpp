// One application server fails in every way a partner can: it resets the connection, closes it
// without an answer, or accepts and never answers (a hung work process), at the logon of the
// capture's start, in the calls of the capture, or at the logon of a reconnect. Whichever role
// the server has (a host's first instance, through which the host is sampled, its second, the
// only instance of a host, the instance the system thread itself talks to), every other file
// grows on each of its ticks, the host's figures come through its other instance, and Stop and
// the end take seconds with every file whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CHostThread.h"
#include "CInstanceThread.h"
#include "CaptureDriver.h"
#include "CaptureSimSuite.h"
#include "CaptureTestUtil.h"
#include "SampleRecords.h"

namespace capture_fault_test {

using namespace captest;

namespace {

class CaptureFault : public CaptureSimSuite<CaptureFault> {};

enum class Phase { StartUp, Capture, Reconnect };

struct Role {
    const char* name;
    const char* server;        // the server that fails
    const char* systemServer;  // the system thread's own: host and system number
    const char* systemNumber;
    bool hostsOnly;            // its host has no other instance
};

const Role kFirst = {"a host's first instance", "c31app_C31_00", "c31db", "02", false};
const Role kSecond = {"a host's second instance", "c31app_C31_01", "c31app", "00", false};
const Role kOnly = {"a host's only instance", "c31db_C31_02", "c31app", "00", true};
const Role kSystems = {"the system's own instance", "c31app_C31_00", "c31app", "00", false};

const char* const kInstances[] = {"c31app_C31_00", "c31app_C31_01", "c31db_C31_02"};
const char* const kHosts[] = {"c31app", "c31db"};

std::string HostOf(const std::string& server)
{
    return server.substr(0, server.find('_'));
}

std::size_t Size(const std::string& path)
{
    return ReadAll(path).size();
}

TEST_F(CaptureFault, EveryOtherFileGrowsOnItsTicksWhileOneServerFails)
{
    struct Case {
        Phase phase;
        const Role& role;
        const char* kind;  // refuse: reset; drop: closed without answer; hang: no answer
    } cases[] = {
        {Phase::StartUp, kFirst, "refuse"},     {Phase::StartUp, kFirst, "hang"},
        {Phase::StartUp, kSecond, "refuse"},    {Phase::StartUp, kSecond, "hang"},
        {Phase::StartUp, kOnly, "hang"},        {Phase::Capture, kFirst, "drop"},
        {Phase::Capture, kFirst, "hang"},       {Phase::Capture, kSecond, "hang"},
        {Phase::Capture, kOnly, "hang"},        {Phase::Capture, kSystems, "refuse"},
        {Phase::Capture, kSystems, "hang"},     {Phase::Reconnect, kFirst, "hang"},
        {Phase::Reconnect, kFirst, "drop"},     {Phase::Reconnect, kSecond, "hang"},
        {Phase::Reconnect, kSystems, "hang"},
    };
    static const char* const kPhases[] = {"start-up", "capture", "reconnect"};
    // A case stops at its first failed assertion; the next case runs all the same.
    auto run = [&](const Case& c) {
        const std::string failing = c.role.server;
        SCOPED_TRACE(std::string(kPhases[static_cast<int>(c.phase)]) + ", " + c.role.name + " (" + failing +
                     "): " + c.kind);
        ASSERT_EQ("OK", sim->Control("clear"));
        CaptureSettings s = C31PickedDatabase(ScratchDir("fault"));
        s.appServer = c.role.systemServer;
        s.systemNumber = c.role.systemNumber;
        s.settleMs = 15000;
        CaptureDriver driver(s, Control());
        auto fault = [&](const std::string& function, const std::string& kind) {
            ASSERT_EQ("OK", sim->Control("fault " + failing + " " + function + " " + kind));
        };
        // The threads the fault holds up; every other one settles on each minute.
        driver.LeaveUnsettled(failing);
        if (c.role.hostsOnly)
            driver.LeaveUnsettled(HostOf(failing));
        if (&c.role == &kSystems)
            driver.LeaveUnsettled("system");
        if (c.phase == Phase::StartUp)
            fault("LOGON", c.kind);
        std::string error;
        ASSERT_TRUE(driver.Begin(error)) << error;
        CSystemThread& t = driver.Thread();
        const std::string dir = static_cast<LPCTSTR>(t.SessionDirectory());
        // The others' once-only files are there as soon as their set-up is over.
        for (const char* i : kInstances)
            if (i != failing) {
                EXPECT_TRUE(Exists(dir + i + ".pfl")) << i;
                EXPECT_EQ(280u, Size(dir + i + ".wp")) << i;
            }
        ASSERT_TRUE(driver.Minutes(1, error)) << error;  // 10:01
        if (c.phase == Phase::Capture)
            fault("*", c.kind);
        if (c.phase == Phase::Reconnect) {
            fault("RFC_PING", "refuse");
            fault("LOGON", c.kind);
        }

        // The files that must grow, and the minutes after 10:00 at which they do.
        struct Growing {
            std::string file;
            int every;  // minutes
        };
        std::vector<Growing> growing;
        for (const char* h : kHosts)
            if (!(c.role.hostsOnly && HostOf(failing) == h)) {
                growing.push_back({std::string(h) + ".cpu", 1});
                growing.push_back({std::string(h) + ".mem", 1});
            }
        for (const char* i : kInstances)
            if (i != failing) {
                growing.push_back({std::string(i) + ".st2", 5});
                growing.push_back({std::string(i) + ".rec", 15});
            }
        for (int minute = 2; minute <= 16; ++minute) {
            std::vector<std::size_t> before;
            for (const Growing& g : growing)
                before.push_back(Size(dir + g.file));
            ASSERT_TRUE(driver.Minutes(1, error)) << error << " at minute " << minute;
            for (std::size_t k = 0; k < growing.size(); ++k) {
                if (minute % growing[k].every == 0) {
                    EXPECT_GT(Size(dir + growing[k].file), before[k])
                        << growing[k].file << " did not grow at minute " << minute;
                }
            }
        }

        DWORD begin = ::GetTickCount();
        driver.Stop();
        EXPECT_LT(::GetTickCount() - begin, 5000u) << "the stop waited for the failing server";
        driver.WriteControlFiles();
        begin = ::GetTickCount();
        driver.End();
        EXPECT_LT(::GetTickCount() - begin, 5000u) << "the end waited for the failing server";

        // Whole records in every file, the failing server's too.
        struct Whole {
            const char* extension;
            std::size_t size;
        } wholes[] = {{".st2", 36}, {".rec", 215}, {".wp", 28}};
        for (const char* i : kInstances)
            for (const Whole& w : wholes)
                EXPECT_EQ(0u, Size(dir + i + w.extension) % w.size) << i << w.extension;
        for (const char* h : kHosts) {
            EXPECT_EQ(0u, Size(dir + h + ".cpu") % qel::capture::tagCPU_SAMPLE.size) << h;
            EXPECT_EQ(0u, Size(dir + h + ".mem") % qel::capture::tagMEM_SAMPLE.size) << h;
        }
        EXPECT_EQ(3u * 719, Size(dir + "instance.col"));
        EXPECT_EQ(2u * 175, Size(dir + "host.col"));
        EXPECT_EQ("", HostRecordsAgainstFiles(dir));
    };
    for (const Case& c : cases)
        run(c);
}

}  // namespace

}  // namespace capture_fault_test
