// The connection test against the simulated landscape: where the database host is, the
// failures the user sees (logon, a module the user may not call, an instance that cannot be
// reached) and the clock rule at 300 and 301 seconds in both directions.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CCollectorException.h"
#include "CConnectionTest.h"
#include "CaptureSimSuite.h"
#include "RfcPasswordScrambler.h"

namespace connection_test_test {

namespace {

const char kFrozen[] = "20261212100000";

class ConnectionTestSim : public captest::CaptureSimSuite<ConnectionTestSim> {
public:
    static constexpr const char* kLandscape = "../../capture/landscapes/connection.txt";

protected:
    void SetUp() override
    {
        CaptureSimSuite::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ("OK", sim->Control(std::string("freeze ") + kFrozen));
    }

    // The local clock at the simulator's frozen base time, read as the partners' clocks are.
    static std::time_t FrozenLocal() { return CTime(2026, 12, 12, 10, 0, 0, -1).GetTime(); }

    struct Outcome {
        bool passed = false;
        std::string error;       // the exception's text
        int rfcGroup = -1;       // the RFC failure's group, -1 for none
        std::vector<std::string> statuses;
        int unknown = -1;
        std::string dbHost;
    };

    static Outcome Run(const std::string& appServer, const std::string& password = "secret")
    {
        std::string scrambled = password;
        RfcPasswordScrambler::Scramble(scrambled);
        std::map<std::string, std::string> logon = {
            {"AppServer", appServer}, {"SystemNumber", "00"}, {"Client", "100"},
            {"User", "QEL"},          {"Password", scrambled}, {"Language", "E"}};
        Outcome out;
        CConnectionTest::Hooks hooks;
        hooks.getProfile = [logon](const char* section, const char* key) {
            auto it = logon.find(key);
            return std::string(section) == "Logon" && it != logon.end()
                       ? CString(it->second.c_str())
                       : CString();
        };
        hooks.status = [&out](const CString& text) { out.statuses.emplace_back(text); };
        hooks.clock = [] { return FrozenLocal(); };
        CConnectionTest test(hooks);
        try {
            test.Run();
            out.passed = true;
        } catch (CRfcException* e) {
            out.error = static_cast<LPCTSTR>(e->m_message);
            out.rfcGroup = e->m_group;
            e->Delete();
        } catch (CCollectorException* e) {
            out.error = static_cast<LPCTSTR>(e->GetText());
            e->Delete();
        }
        out.unknown = test.DatabaseHostUnknown();
        out.dbHost = static_cast<LPCTSTR>(test.DatabaseHost());
        return out;
    }
};

TEST_F(ConnectionTestSim, DatabaseHostIsPlacedWhenAServerRunsOnIt)
{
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
        ASSERT_EQ("OK", sim->Control("clear"));
        if (*c.fault) {
            ASSERT_EQ("OK", sim->Control(c.fault));
        }
        Outcome out = Run("t1app", c.password);
        EXPECT_FALSE(out.passed);
        ASSERT_FALSE(out.statuses.empty());
        EXPECT_EQ(c.lastStatus, out.statuses.back());
        EXPECT_EQ(c.group, out.rfcGroup) << out.error;
        EXPECT_NE(std::string::npos, out.error.find(c.textPart)) << out.error;
        EXPECT_EQ(0u, out.error.find("RFC Exception: ")) << out.error;
    }
}

TEST_F(ConnectionTestSim, ClocksMayDifferByAtMostThreeHundredSeconds)
{
    struct Case {
        const char* appServer;
        int skew;  // the server's clock minus the local clock
        bool passes;
    } cases[] = {
        {"k1app", 300, true},
        {"k2app", -300, true},
        {"k3app", 301, false},
        {"k4app", -301, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appServer);
        Outcome out = Run(c.appServer);
        EXPECT_EQ(c.passes, out.passed) << out.error;
        if (c.passes)
            continue;
        EXPECT_EQ(-1, out.rfcGroup);
        const std::time_t partner = FrozenLocal() + c.skew;
        std::string expected = "Collector Exception: computer clocks not synchronized.\n\n";
        std::string ownHost = out.error.substr(expected.size(), out.error.find("  : ") - expected.size());
        EXPECT_FALSE(ownHost.empty());
        expected += ownHost + "  : " +
                    static_cast<LPCTSTR>(CTime(FrozenLocal()).Format("%m/%d/%Y %H:%M:%S")) + "\n" +
                    c.appServer + "  : " +
                    static_cast<LPCTSTR>(CTime(partner).Format("%m/%d/%Y %H:%M:%S")) +
                    "\n\ndifference  : 0 days, 00 hrs, 05 min";
        EXPECT_EQ(expected, out.error);
        EXPECT_EQ("Connecting to instance " + std::string(c.appServer) + "_CK" +
                      std::string(1, c.appServer[1]) + "_00 on " + c.appServer + ".",
                  out.statuses.back());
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
        void ThServerListGetLine(unsigned line) override
        {
            m_ThServerListRow.m_NAME = line == 1 ? "a_X_00" : "b_X_01";
            m_ThServerListRow.m_HOST = line == 1 ? "a" : "b";
            if (line == 1)
                lines = 2;
        }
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
