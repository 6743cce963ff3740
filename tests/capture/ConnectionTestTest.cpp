// The connection test against the simulated landscape: where the database host is, the
// failures the user sees (logon, a module the user may not call, an instance that cannot be
// reached) and the clock rule at 300 and 301 seconds in both directions, across zones.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CCollectorException.h"
#include "CConnectionTest.h"
#include "CaptureSimSuite.h"
#include "RfcPasswordScrambler.h"
#include "CaptureTestUtil.h"
#include "TestZones.h"

namespace connection_test_test {

using namespace captest;

namespace {

// The simulator's clock as YYYYMMDDhhmmss. Run's default `now` and the clock hook of the cancel
// test are the same instant, 2026-12-12 10:00, so change them together, or the clock comparison
// meets a difference in tests that are about something else.
const char kFrozen[] = "20261212100000";

class ConnectionTestSim : public captest::CaptureSimSuite<ConnectionTestSim> {
public:
    static constexpr const char* kLandscape = "../../capture/landscapes/connection.txt";

protected:
    void SetUp() override
    {
        CaptureSimSuite::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only, not from
        // this one, so it is asked for here before the simulator is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ("OK", sim->Control(std::string("freeze ") + kFrozen));
    }

    struct Outcome {
        bool passed = false;
        std::string error;       // the exception's text
        int rfcGroup = -1;       // the RFC failure's group, -1 for none
        std::vector<std::string> statuses;
        // Stays -1 until Run copies the answer: 0 when an active server runs on the database host,
        // 1 when none does.
        int unknown = -1;
        std::string dbHost;
    };

    // Runs one connection test without a registry or a user interface: the hooks supply the logon
    // profile, collect the status lines and hold the Collector's clock at `now`. A failure of the
    // two caught types becomes text in the Outcome instead of leaving the function, so a case can
    // check how far the test came.
    static Outcome Run(const std::string& appServer, const std::string& password = "secret",
                       std::time_t now = static_cast<std::time_t>(captest::CivilSeconds(2026, 12, 12, 10, 0)))
    {
        std::string scrambled = password;
        // Scramble changes the string in place, hence the copy of the const parameter.
        RfcPasswordScrambler::Scramble(scrambled);
        std::map<std::string, std::string> logon = {
            {"AppServer", appServer}, {"SystemNumber", "00"}, {"Client", "100"},
            {"User", "QEL"},          {"Password", scrambled}, {"Language", "E"}};
        Outcome out;
        CConnectionTest::Hooks hooks;
        // The profile is captured by value. A section other than "Logon", or a key that is not in
        // the map, answers an empty string.
        hooks.getProfile = [logon](const char* section, const char* key) {
            auto it = logon.find(key);
            return std::string(section) == "Logon" && it != logon.end()
                       ? CString(it->second.c_str())
                       : CString();
        };
        hooks.status = [&out](const CString& text) { out.statuses.emplace_back(text); };
        hooks.clock = [now] { return now; };
        CConnectionTest test(hooks);
        try {
            test.Run();
            out.passed = true;
        } catch (CRfcException* e) {
            // The exception is thrown by pointer and Delete ends it, so the text and the group are
            // copied out first. The other handler leaves rfcGroup at -1, which is how the clock
            // test tells a Collector failure from an RFC one.
            out.error = static_cast<LPCTSTR>(e->m_message);
            out.rfcGroup = e->m_group;
            e->Delete();
        } catch (CCollectorException* e) {
            out.error = static_cast<LPCTSTR>(e->GetText());
            e->Delete();
        }
        // Read after a failure too: what the test had found by then is reported beside the error.
        out.unknown = test.DatabaseHostUnknown();
        out.dbHost = static_cast<LPCTSTR>(test.DatabaseHost());
        return out;
    }
};

TEST_F(ConnectionTestSim, DatabaseHostIsPlacedWhenAServerRunsOnIt)
{
    // Behind t1app a second instance runs on t1db, so the database host is placed; behind t2app
    // the only instance is on t2app itself, so t2db stays unknown. dbHost carries the SAPOSCOL_
    // prefix in both cases.
    struct Case {
        const char* appServer;
        int unknown;
        const char* dbHost;
        std::vector<std::string> instances;
    } cases[] = {
        {"t1app", 0, "SAPOSCOL_t1db",
         {"Connecting to instance t1app_CT1_00 on t1app.",
          "Connecting to instance t1db_CT1_01 on t1db."}},
        {"t2app", 1, "SAPOSCOL_t2db", {"Connecting to instance t2app_CT2_00 on t2app."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appServer);
        Outcome out = Run(c.appServer);
        ASSERT_TRUE(out.passed) << out.error;
        EXPECT_EQ(c.unknown, out.unknown);
        EXPECT_EQ(c.dbHost, out.dbHost);
        // The whole list is compared, so a status that is missing, repeated or out of order fails.
        // For t1app it has six lines: three steps, two instances and the closing one.
        std::vector<std::string> expected = {"Connecting to message server.",
                                             "Testing authorizations.",
                                             "Retrieving active server list."};
        expected.insert(expected.end(), c.instances.begin(), c.instances.end());
        expected.push_back("Successfully connected to all active servers.");
        EXPECT_EQ(expected, out.statuses);
    }
}

TEST_F(ConnectionTestSim, FailuresStopTheTestWhereTheyHappen)
{
    // lastStatus is the step at which the test must stop, as no later status may follow the
    // failure. In these cases group 103 goes with a refused password, 102 with a connection
    // refused or broken, and 105 with an exception raised by a called module.
    struct Case {
        const char* name;
        const char* fault;     // control command, empty for none
        const char* password;
        const char* lastStatus;
        int group;             // RFC group of the failure
        const char* textPart;  // a part of the failure text
    } cases[] = {
        {"wrong password", "", "wrong", "Connecting to message server.", 103, ""},
        {"a module the user may not call", "fault t1app_CT1_00 TH_WPINFO exception NO_AUTHORITY",
         "secret", "Testing authorizations.", 105, "NO_AUTHORITY"},
        {"the workload statistics may not be read",
         "fault t1app_CT1_00 SAPWL_STATREC_READ_FILE exception NO_AUTHORITY", "secret",
         "Testing authorizations.", 105, "NO_AUTHORITY"},
        // A failure at an instance names it and its host, not only what the library saw.
        {"an instance that cannot be reached", "fault t1db_CT1_01 LOGON refuse", "secret",
         "Connecting to instance t1db_CT1_01 on t1db.", 102, "RFC Exception: t1db_CT1_01 on t1db: "},
        {"an instance that resets its calls", "fault t1db_CT1_01 * refuse", "secret",
         "Connecting to instance t1db_CT1_01 on t1db.", 102,
         "RFC Exception: t1db_CT1_01 on t1db: connection to partner broken"},
        {"an instance whose module fails", "fault t1db_CT1_01 RFC_SYSTEM_INFO exception SYSTEM_FAILURE",
         "secret", "Connecting to instance t1db_CT1_01 on t1db.", 105, "t1db_CT1_01 on t1db: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults stay set in the simulator until cleared, so each case starts by removing those of
        // the case before it.
        ASSERT_EQ("OK", sim->Control("clear"));
        if (*c.fault) {
            ASSERT_EQ("OK", sim->Control(c.fault));
        }
        Outcome out = Run("t1app", c.password);
        EXPECT_FALSE(out.passed);
        // Fatal, because back() on an empty vector is undefined.
        ASSERT_FALSE(out.statuses.empty());
        EXPECT_EQ(c.lastStatus, out.statuses.back());
        EXPECT_EQ(c.group, out.rfcGroup) << out.error;
        // An empty textPart is found at position 0 of any text, so the wrong password case puts no
        // condition on the wording here.
        EXPECT_NE(std::string::npos, out.error.find(c.textPart)) << out.error;
        EXPECT_EQ(0u, out.error.find("RFC Exception: ")) << out.error;
    }
}

// A partner that accepts and never answers, at the message server or at an instance, at logon or
// in a call: Cancel from another thread ends the test within seconds, with an exception.
TEST_F(ConnectionTestSim, CancelEndsATestThatWaitsOnAPartner)
{
    // The first three faults hang the instance that is logged on to first, the last two an
    // instance from the server list, so the wait to be cancelled falls in different steps of Run.
    const struct {
        const char* fault;
        const char* waitsAt;  // the status shown while it waits
    } cases[] = {
        {"fault t1app_CT1_00 LOGON hang", "Connecting to message server."},
        {"fault t1app_CT1_00 TH_SERVER_LIST hang", "Retrieving active server list."},
        {"fault t1app_CT1_00 SAPWL_STATREC_READ_FILE hang", "Testing authorizations."},
        {"fault t1db_CT1_01 LOGON hang", "Connecting to instance t1db_CT1_01 on t1db."},
        {"fault t1db_CT1_01 GET_PARAMETER hang", "Connecting to instance t1db_CT1_01 on t1db."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_EQ("OK", sim->Control("clear"));
        ASSERT_EQ("OK", sim->Control(c.fault));
        std::string scrambled = "secret";
        RfcPasswordScrambler::Scramble(scrambled);
        const std::map<std::string, std::string> logon = {{"AppServer", "t1app"}, {"SystemNumber", "00"},
                                                          {"Client", "100"},      {"User", "QEL"},
                                                          {"Password", scrambled}, {"Language", "E"}};
        // Guards `status`, which the worker writes through the hook while this thread polls it.
        std::mutex lock;
        std::string status;
        CConnectionTest::Hooks hooks;
        hooks.getProfile = [logon](const char*, const char* key) {
            auto it = logon.find(key);
            return it != logon.end() ? CString(it->second.c_str()) : CString();
        };
        hooks.status = [&](const CString& text) {
            std::lock_guard<std::mutex> guard(lock);
            status = static_cast<LPCTSTR>(text);
        };
        hooks.clock = [] { return static_cast<std::time_t>(CivilSeconds(2026, 12, 12, 10, 0)); };
        // The worker uses this object and the locals around it by reference, so the join below has
        // to come before the end of the loop body.
        CConnectionTest test(hooks);
        std::atomic<bool> ended{false};
        std::string error;
        std::thread worker([&] {
            try {
                test.Run();
                // Set before `ended`, so whoever sees `ended` true can read `error` without a
                // lock.
                error = "passed";
            } catch (CException* e) {
                // Caught as the MFC base class, so whichever exception type the cancel produces
                // ends up as text and does not leave the thread.
                CString text;
                test.GetExceptionMessage(e, text);
                error = static_cast<LPCTSTR>(text);
                e->Delete();
            }
            ended = true;
        });
        // The checks from here to the join are EXPECT and not ASSERT: a return with the thread
        // still joinable would terminate the whole test program.
        EXPECT_TRUE(captest::WaitFor([&] {
            std::lock_guard<std::mutex> guard(lock);
            return status == c.waitsAt;
        }));
        ::Sleep(1000);
        // A second after the status appeared the test must still be waiting; otherwise the fault
        // did not take hold and the cancel below would prove nothing.
        EXPECT_FALSE(ended) << "the partner did not hang: " << error;
        const DWORD asked = ::GetTickCount();
        test.Cancel();
        // The wait is longer than the limit checked next, so an end after seven seconds is
        // reported as late and not as missing. The unsigned tick difference stays right when the
        // counter wraps.
        EXPECT_TRUE(captest::WaitFor([&] { return ended.load(); }, 10000));
        EXPECT_LT(::GetTickCount() - asked, 5000u);
        worker.join();
        EXPECT_TRUE(test.Canceled());
        EXPECT_NE("passed", error);
    }
    // Takes back the hang of the last case.
    ASSERT_EQ("OK", sim->Control("clear"));
}

// "UTC+05:30" for an offset in seconds east of UTC.
std::string OffsetText(std::int64_t seconds)
{
    char text[16];
    // The sign is taken off before dividing, so hours and minutes are both positive: -18000 gives
    // "UTC-05:00" and 19800 gives 5 hours and 330 % 60 = 30 minutes, "UTC+05:30".
    const std::int64_t a = seconds < 0 ? -seconds : seconds;
    std::snprintf(text, sizeof text, "UTC%c%02d:%02d", seconds < 0 ? '-' : '+', static_cast<int>(a / 3600),
                  static_cast<int>(a / 60 % 60));
    return text;
}

// The clocks are compared as instants: a partner in another zone than the Collector passes when
// its clock agrees, over each half of the year; a difference over 300 seconds fails and says by
// how many seconds and which clock is ahead.
TEST_F(ConnectionTestSim, ClocksMayDifferByAtMostThreeHundredSeconds)
{
    // The limit is tried on both sides with no offset, then offsets alone, which must not count as
    // a difference, then both together.
    struct Case {
        const char* appServer;
        int skew;    // the server's clock minus the base clock
        int offset;  // the server's offset from UTC, daylight saving included
    } const cases[] = {
        {"k1app", 300, 0},      {"k2app", -300, 0},           {"k3app", 301, 0},
        {"k4app", -301, 0},     {"z1app", 0, 7200},           {"z2app", 0, 19800},
        {"z3app", 0, -18000},   {"z4app", 301, 19800},        {"z5app", -301, -14400},
        {"z6app", 300, 3600},
    };
    const struct {
        const char* freeze;
        std::int64_t instant;
    } bases[] = {{kFrozen, CivilSeconds(2026, 12, 12, 10, 0)},
                 {"20260715220000", CivilSeconds(2026, 7, 15, 22, 0)}};
    for (const auto& base : bases) {
        // The simulator and `now` are set to the same instant, so the skew of the server is the
        // whole difference between the clocks.
        ASSERT_EQ("OK", sim->Control(std::string("freeze ") + base.freeze));
        for (const TestZone& zone : TestZones()) {
            ZoneScope scope(zone.tzi);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.appServer) + " at " + base.freeze + " in " + zone.name);
                const std::time_t now = static_cast<std::time_t>(base.instant);
                Outcome out = Run(c.appServer, "secret", now);
                // 300 itself passes in either direction; 301 is the first value that fails.
                const bool passes = c.skew >= -300 && c.skew <= 300;
                EXPECT_EQ(passes, out.passed) << out.error;
                // A passing case has no text to check, nor has one that passed when it should not,
                // which is already reported above.
                if (passes || out.passed)
                    continue;
                EXPECT_EQ(-1, out.rfcGroup);
                std::string expected = "Collector Exception: computer clocks not synchronized.\n\n";
                // The name of the machine running the test is not known beforehand, so it is cut
                // out of the message, between the fixed heading and the first "  : ", and used in
                // the expected text.
                const std::size_t hostEnd = out.error.find("  : ");
                ASSERT_NE(std::string::npos, hostEnd) << out.error;
                const std::string ownHost = out.error.substr(expected.size(), hostEnd - expected.size());
                EXPECT_FALSE(ownHost.empty());
                const std::int64_t localOffset = qel::TimeZoneRules::Current().ToLocal(now) - now;
                // The partner's wall clock as a plain number, printed with FormatGmt so that the
                // local zone is not added again. For z4app at 10:00:00 UTC it is 10:00:00 + 301 s
                // + 19800 s, shown as 15:35:01 UTC+05:30.
                const std::time_t partnerWall = now + c.skew + c.offset;
                const int a = c.skew < 0 ? -c.skew : c.skew;
                char difference[64];
                // A skew of 301 or -301 gives "0 days, 00 hrs, 05 min, 01 sec"; the direction is
                // told only by the name before "ahead".
                std::snprintf(difference, sizeof difference, "%d days, %02d hrs, %02d min, %02d sec", a / 86400,
                              a / 3600 % 24, a / 60 % 60, a % 60);
                expected += ownHost + "  : " + static_cast<LPCTSTR>(CTime(now).Format("%m/%d/%Y %H:%M:%S")) + " " +
                            OffsetText(localOffset) + "\n" + c.appServer + "  : " +
                            static_cast<LPCTSTR>(CTime(partnerWall).FormatGmt("%m/%d/%Y %H:%M:%S")) + " " +
                            OffsetText(c.offset) + "\n\ndifference  : " + difference + ", " +
                            (c.skew > 0 ? std::string(c.appServer) : ownHost) + " ahead";
                EXPECT_EQ(expected, out.error);
                // The instance name is built from the host: k3app gives "k3app_CK3_00". As this is
                // the last status, the clocks were compared while that instance was being tested.
                EXPECT_EQ("Connecting to instance " + std::string(c.appServer) + "_C" +
                              static_cast<char>(std::toupper(c.appServer[0])) + std::string(1, c.appServer[1]) +
                              "_00 on " + c.appServer + ".",
                          out.statuses.back());
            }
        }
    }
}

TEST(ConnectionTest, AGrowingServerListIsFollowedToItsEnd)
{
    // The count is asked again after each server: a double of the list that grows by one
    // line after the first is read.
    class Growing : public CConnectionTest {
    public:
        using CConnectionTest::CConnectionTest;
        std::vector<std::string> tested;
        unsigned ThServerListLineCount() override { return lines; }
        // Lines count from 1. Reading the first one raises the count to 2, so a loop that asked
        // for the count only once would stop before b_X_01.
        void ThServerListGetLine(unsigned line) override
        {
            m_ThServerListRow.m_NAME = line == 1 ? "a_X_00" : "b_X_01";
            m_ThServerListRow.m_HOST = line == 1 ? "a" : "b";
            if (line == 1)
                lines = 2;
        }
        // Records the pair instead of connecting, so the test needs no simulator and sees the
        // order in which the list is followed.
        void TestInstance(const CString& server, const CString& host) override
        {
            tested.push_back(std::string(server) + "@" + std::string(host));
        }
        unsigned lines = 1;
    };
    Growing test(CConnectionTest::Hooks{});
    test.TestAllInstances();
    EXPECT_EQ((std::vector<std::string>{"a_X_00@a", "b_X_01@b"}), test.tested);
}

}  // namespace

}  // namespace connection_test_test
