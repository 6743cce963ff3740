// The RFC client library against the simulated SAP system: logon, attributes, calls, faults,
// time-outs, cancel from another thread and reconnect. Runs natively and under Wine.
#include "SapSimSuite.h"

#include "qelrfc/rfc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace rfc_client_test {

using namespace std::chrono;

namespace {

// The environment belongs to the whole process, so a value set by one test would carry over to the
// next. The fixtures set 5000 again before each test.
void SetTimeout(int ms) {
    std::string v = std::to_string(ms);
#ifdef _WIN32
    _putenv_s("QEL_RFC_TIMEOUT_MS", v.c_str());
#else
    setenv("QEL_RFC_TIMEOUT_MS", v.c_str(), 1);
#endif
}

// A value that fills its field has no terminator, so the length stops at the first NUL or at n,
// whichever comes first.
std::string Field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

RFC_RC Ping(RFC_HANDLE h) {
    RFC_PARAMETER none[1] = {};
    RFC_TABLE no_tables[1] = {};
    char* exception = nullptr;
    return RfcCallReceive(h, "RFC_PING", none, none, no_tables, &exception);
}

// Returns the release without its padding and hands the call's result back through rc. The buffers
// start zeroed, so a call that writes nothing yields an empty string.
std::string SystemRelease(RFC_HANDLE h, RFC_RC& rc) {
    char release[4] = {};
    char user[12] = {};
    RFC_PARAMETER exporting[1] = {};
    // The exporting list holds only its terminator. The importing list names two results with
    // their buffer sizes and ends at the entry with the null name.
    RFC_PARAMETER importing[3] = {{"SAP_SYSTEM_RELEASE", 0, RFCTYPE_CHAR, 4, release},
                                  {"USER_NAME", 0, RFCTYPE_CHAR, 12, user},
                                  {nullptr, 0, 0, 0, nullptr}};
    RFC_TABLE tables[1] = {};
    char* exception = nullptr;
    rc = RfcCallReceive(h, "RFC_GET_SAP_SYSTEM_PARAMETERS", exporting, importing, tables, &exception);
    std::string r = Field(release, 4);
    // Cuts trailing blanks: in "46C " the last other character is at 2, so three characters stay.
    // For an all-blank value find_last_not_of returns npos, and adding 1 wraps to 0, which gives
    // an empty string.
    return r.substr(0, r.find_last_not_of(' ') + 1);
}

class RfcClientTest : public qeltest::SapSimSuite<RfcClientTest> {
public:
    static constexpr const char* kLandscape = "basic.txt";

protected:
    void SetUp() override {
        RfcInit();
        SetTimeout(5000);
        // The base SetUp has to run before NoSim and sim_ are used. Without a simulator there is
        // nothing to control, so the clearing of faults left by an earlier test is skipped.
        SapSimSuite::SetUp();
        if (NoSim()) return;
        sim_->Control("clear");
    }
    RFC_HANDLE Open(const std::string& cs, RFC_ERROR_INFO_EX& e) { return RfcOpenEx(cs.c_str(), &e); }
    // Uses EXPECT because the ASSERT macros need a function that returns void. A failed logon is
    // therefore recorded but still returns 0, and callers that cannot go on check the handle
    // themselves.
    RFC_HANDLE OpenGood() {
        RFC_ERROR_INFO_EX e{};
        RFC_HANDLE h = Open(kGood, e);
        EXPECT_NE(h, 0u) << e.key << " " << e.message;
        return h;
    }
    const std::string kGood = "CLIENT=100 USER=QEL PASSWD=secret LANG=EN ASHOST=qasapp SYSNR=00 ";
};

TEST_F(RfcClientTest, LogonFillsAttributesAndPingWorks) {
    RFC_HANDLE h = OpenGood();
    ASSERT_NE(h, 0u);
    EXPECT_EQ(RfcIsValidHandle(h, nullptr), RFC_OK);
    RFC_ATTRIBUTES a;
    ASSERT_EQ(RfcGetAttributes(h, &a), RFC_OK);
    static_assert(sizeof(RFC_ATTRIBUTES) == 556, "attributes record is 556 bytes");
    EXPECT_EQ(Field(a.sysid, sizeof a.sysid), "QAS");
    EXPECT_EQ(Field(a.systnr, sizeof a.systnr), "00");
    EXPECT_EQ(Field(a.partner_host, sizeof a.partner_host), "qasapp");
    EXPECT_EQ(Field(a.client, sizeof a.client), "100");
    EXPECT_EQ(Field(a.user, sizeof a.user), "QEL");
    // LANG=EN comes back in two forms, the one-letter language here and the two-letter ISO code in
    // the next field.
    EXPECT_EQ(Field(a.language, sizeof a.language), "E");
    EXPECT_EQ(Field(a.ISO_language, sizeof a.ISO_language), "EN");
    EXPECT_EQ(Field(a.partner_rel, sizeof a.partner_rel), "46C");
    EXPECT_EQ(Field(a.kernel_rel, sizeof a.kernel_rel), "46D");
    EXPECT_EQ(a.partner_type, '3');
    EXPECT_EQ(Ping(h), RFC_OK);
    RfcClose(h);
    // A closed handle and the value 0 are told apart: the first is invalid, the second is no
    // handle at all.
    EXPECT_EQ(RfcIsValidHandle(h, nullptr), RFC_INVALID_HANDLE);
    EXPECT_EQ(RfcIsValidHandle(0, nullptr), RFC_NO_HANDLE);
}

TEST_F(RfcClientTest, LogonFailures) {
    // The expected group depends on how far the logon gets. Bad or missing credentials give a
    // logon failure, system number 07 a communication error, and a string without a host, with an
    // open quote or with TYPE=R a program error.
    struct Case {
        const char* connect;
        int group;
    } cases[] = {
        {"CLIENT=100 USER=QEL PASSWD=wrong LANG=EN ASHOST=qasapp SYSNR=00", RFC_ERROR_LOGON_FAILURE},
        {"CLIENT=100 USER=NOBODY PASSWD=secret LANG=EN ASHOST=qasapp SYSNR=00", RFC_ERROR_LOGON_FAILURE},
        {"CLIENT=999 USER=QEL PASSWD=secret LANG=EN ASHOST=qasapp SYSNR=00", RFC_ERROR_LOGON_FAILURE},
        {"CLIENT=100 USER=QEL LANG=EN ASHOST=qasapp SYSNR=00", RFC_ERROR_LOGON_FAILURE},
        {"CLIENT=100 USER=QEL PASSWD=secret ASHOST=qasapp SYSNR=07", RFC_ERROR_COMMUNICATION},
        {"CLIENT=100 USER=QEL PASSWD=secret SYSNR=00", RFC_ERROR_PROGRAM},
        {"CLIENT=100 USER=QEL PASSWD=\"secret ASHOST=qasapp SYSNR=00", RFC_ERROR_PROGRAM},
        {"CLIENT=100 TYPE=R ASHOST=qasapp SYSNR=00", RFC_ERROR_PROGRAM},
    };
    for (const auto& c : cases) {
        RFC_ERROR_INFO_EX e{};
        RFC_HANDLE h = RfcOpenEx(c.connect, &e);
        EXPECT_EQ(h, 0u) << c.connect;
        EXPECT_EQ(e.group, c.group) << c.connect << ": " << e.message;
        // The error has to be in the thread's last error as well as in the structure passed to
        // RfcOpenEx.
        RFC_ERROR_INFO_EX last{};
        RfcLastErrorEx(&last);
        EXPECT_EQ(last.group, c.group) << c.connect;
    }
}

TEST_F(RfcClientTest, QuotedValuesAndRouterAndDomainReachTheServer) {
    // Without the C++ escapes the first password reads "pa ss=""wo""rd", so a blank, an equals
    // sign and doubled quotes all sit inside one quoted value. The second string has a router
    // path, a host with a domain and a lower-case user; the third has lower-case keywords.
    const char* cases[] = {
        "CLIENT=100 USER=BLANKY PASSWD=\"pa ss=\"\"wo\"\"rd\" ASHOST=qasapp SYSNR=00 ",
        "CLIENT=100 USER=qel PASSWD=secret ASHOST=/H/router/S/3299/H/qasapp.corp.example SYSNR=01 ",
        "client=100 user=QEL passwd=secret ashost=qasapp sysnr=01",
    };
    for (const char* cs : cases) {
        RFC_ERROR_INFO_EX e{};
        RFC_HANDLE h = RfcOpenEx(cs, &e);
        EXPECT_NE(h, 0u) << cs << ": " << e.message;
        if (h) {
            EXPECT_EQ(Ping(h), RFC_OK);
        }
        RfcClose(h);
    }
}

TEST_F(RfcClientTest, SystemParametersAndUnknownModule) {
    RFC_HANDLE h = OpenGood();
    RFC_RC rc;
    EXPECT_EQ(SystemRelease(h, rc), "46C");
    EXPECT_EQ(rc, RFC_OK);
    RFC_PARAMETER none[1] = {};
    RFC_TABLE no_tables[1] = {};
    char* exception = nullptr;
    EXPECT_EQ(RfcCallReceive(h, "Z_DOES_NOT_EXIST", none, none, no_tables, &exception), RFC_SYS_EXCEPTION);
    RFC_ERROR_INFO_EX e{};
    RfcLastErrorEx(&e);
    EXPECT_EQ(e.group, RFC_ERROR_SYSTEM_FAILURE);
    EXPECT_STREQ(e.key, "FU_NOT_FOUND");
    EXPECT_EQ(Ping(h), RFC_OK) << "the connection survives a failed call";
    RfcClose(h);
}

TEST_F(RfcClientTest, AbapExceptionIsReported) {
    // The fault holds for one call, so the first ping raises the exception and the second one
    // succeeds on the same handle.
    ASSERT_EQ(sim_->Control("fault * RFC_PING exception NOT_AUTHORIZED times 1"), "OK");
    RFC_HANDLE h = OpenGood();
    RFC_PARAMETER none[1] = {};
    RFC_TABLE no_tables[1] = {};
    char* exception = nullptr;
    EXPECT_EQ(RfcCallReceive(h, "RFC_PING", none, none, no_tables, &exception), RFC_EXCEPTION);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(exception, "NOT_AUTHORIZED");
    RFC_ERROR_INFO_EX e{};
    RfcLastErrorEx(&e);
    EXPECT_EQ(e.group, RFC_ERROR_APPLICATION_EXCEPTION);
    EXPECT_STREQ(e.key, "NOT_AUTHORIZED");
    EXPECT_EQ(Ping(h), RFC_OK);
    RfcClose(h);
}

TEST_F(RfcClientTest, RefusedLogonIsACommunicationFailure) {
    // This fault names one server and the logon step instead of using the wildcard, and it is
    // spent by the first Open.
    ASSERT_EQ(sim_->Control("fault qasapp_QAS_00 LOGON refuse times 1"), "OK");
    RFC_ERROR_INFO_EX e{};
    EXPECT_EQ(Open(kGood, e), 0u);
    EXPECT_EQ(e.group, RFC_ERROR_COMMUNICATION);
    RFC_HANDLE h = Open(kGood, e);
    EXPECT_NE(h, 0u) << "the fault was for one logon only";
    RfcClose(h);
}

TEST_F(RfcClientTest, CloseFromAnotherThreadEndsABlockedCallAtOnce) {
    ASSERT_EQ(sim_->Control("fault * RFC_PING hang"), "OK");
    // Far above the one-second limit checked below, so a prompt end can only come from the close
    // and not from the time-out.
    SetTimeout(30000);
    RFC_HANDLE h = OpenGood();
    std::atomic<bool> started{false};
    RFC_RC rc = RFC_OK;
    RFC_ERROR_INFO_EX e{};
    steady_clock::time_point ended;
    // The last error is kept per thread, so the caller has to fetch it itself. rc, ended and e are
    // plain variables; the main thread may read them only because join comes first.
    std::thread caller([&] {
        started = true;
        rc = Ping(h);
        ended = steady_clock::now();
        RfcLastErrorEx(&e);
    });
    while (!started) std::this_thread::yield();
    // The flag shows only that the thread has started. The pause gives it time to get into the
    // blocked receive, so that the close meets a call in progress.
    std::this_thread::sleep_for(milliseconds(300));
    auto closed = steady_clock::now();
    RfcClose(h);
    caller.join();
    EXPECT_NE(rc, RFC_OK);
    EXPECT_EQ(e.group, RFC_ERROR_CANCELED);
    EXPECT_LT(duration_cast<milliseconds>(ended - closed).count(), 1000);
    EXPECT_EQ(RfcIsValidHandle(h, nullptr), RFC_INVALID_HANDLE);
}

TEST_F(RfcClientTest, HungPartnerCannotHangTheCallerPastItsTimeout) {
    ASSERT_EQ(sim_->Control("fault * RFC_GET_SAP_SYSTEM_PARAMETERS hang"), "OK");
    SetTimeout(1500);
    RFC_HANDLE h = OpenGood();
    // The clock starts after the logon, so only the hanging call is measured. The lower bound of
    // 1400 leaves 100 ms of slack for timer precision below the 1500 set above.
    auto start = steady_clock::now();
    RFC_RC rc;
    SystemRelease(h, rc);
    auto took = duration_cast<milliseconds>(steady_clock::now() - start).count();
    EXPECT_NE(rc, RFC_OK);
    EXPECT_GE(took, 1400);
    EXPECT_LT(took, 6000) << "bounded by the time-out, with room for a loaded machine";
    RFC_ERROR_INFO_EX e{};
    // A broken connection reports RFC_CLOSED and keeps its error, here the time-out, until
    // RfcClose. Only after that does the handle become invalid.
    EXPECT_EQ(RfcIsValidHandle(h, &e), RFC_CLOSED) << "a timed-out connection is broken";
    EXPECT_EQ(e.group, RFC_ERROR_COMMUNICATION);
    EXPECT_STREQ(e.key, "RFC_TIMEOUT");
    EXPECT_NE(Ping(h), RFC_OK) << "a broken connection refuses further calls";
    RfcClose(h);
}

TEST_F(RfcClientTest, HungLogonTimesOut) {
    ASSERT_EQ(sim_->Control("fault * LOGON hang times 1"), "OK");
    SetTimeout(1000);
    RFC_ERROR_INFO_EX e{};
    auto start = steady_clock::now();
    // The time-out covers the logon exchange too. The open returns 0, so there is no handle to
    // close, and the reason is in e.
    EXPECT_EQ(Open(kGood, e), 0u);
    EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - start).count(), 5000);
    EXPECT_STREQ(e.key, "RFC_TIMEOUT");
}

TEST_F(RfcClientTest, SlowAnswerWithinTimeoutSucceeds) {
    ASSERT_EQ(sim_->Control("fault * RFC_PING slow 300 times 1"), "OK");
    // The answer is held back for 300 ms, well inside this limit.
    SetTimeout(2000);
    RFC_HANDLE h = OpenGood();
    EXPECT_EQ(Ping(h), RFC_OK);
    RfcClose(h);
}

TEST_F(RfcClientTest, ReconnectAfterADroppedConnection) {
    ASSERT_EQ(sim_->Control("fault * RFC_PING drop times 1"), "OK");
    RFC_HANDLE h = OpenGood();
    EXPECT_NE(Ping(h), RFC_OK);
    RFC_ERROR_INFO_EX e{};
    // The dropped connection is noticed by the failed ping, and the handle still has to be closed
    // by its owner.
    EXPECT_EQ(RfcIsValidHandle(h, &e), RFC_CLOSED);
    EXPECT_STREQ(e.key, "RFC_CONNECTION_LOST");
    RfcClose(h);
    EXPECT_EQ(RfcIsValidHandle(h, nullptr), RFC_INVALID_HANDLE);
    RFC_HANDLE again = OpenGood();
    EXPECT_NE(again, h) << "handles are not reused";
    EXPECT_EQ(Ping(again), RFC_OK);
    RfcClose(again);
}

TEST_F(RfcClientTest, CallAndReceiveAreSeparateSteps) {
    RFC_HANDLE h = OpenGood();
    RFC_PARAMETER none[1] = {};
    RFC_TABLE no_tables[1] = {};
    char* exception = nullptr;
    // Receiving with no call under way fails but does no harm to the connection, as the RfcCall
    // after it shows.
    EXPECT_NE(RfcReceive(h, none, no_tables, &exception), RFC_OK) << "nothing to receive";
    ASSERT_EQ(RfcCall(h, "RFC_PING", none, no_tables), RFC_OK);
    // The refused second call must not disturb the first, whose reply is still received below.
    EXPECT_NE(RfcCall(h, "RFC_PING", none, no_tables), RFC_OK) << "reply of the first call pending";
    EXPECT_EQ(RfcReceive(h, none, no_tables, &exception), RFC_OK);
    EXPECT_EQ(Ping(h), RFC_OK);
    RfcClose(h);
}

TEST_F(RfcClientTest, ThreadsWorkOnTheirOwnHandlesAndKeepTheirOwnLastError) {
    constexpr int kThreads = 6;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        // The loop variable t is captured by value because it changes while the threads run. Odd
        // threads make five failing logons each, even ones ping 20 times on their own handle: 15
        // refusals run beside 60 pings.
        threads.emplace_back([&, t] {
            if (t % 2) {
                RFC_ERROR_INFO_EX e{};
                std::string bad = "CLIENT=100 USER=QEL PASSWD=bad ASHOST=qasapp SYSNR=00";
                for (int i = 0; i < 5; ++i) {
                    if (RfcOpenEx(bad.c_str(), &e) != 0) ++failures;
                    RFC_ERROR_INFO_EX last{};
                    RfcLastErrorEx(&last);
                    if (last.group != RFC_ERROR_LOGON_FAILURE) ++failures;
                }
                return;
            }
            RFC_ERROR_INFO_EX e{};
            RFC_HANDLE h = RfcOpenEx(kGood.c_str(), &e);
            if (!h) {
                ++failures;
                return;
            }
            for (int i = 0; i < 20; ++i)
                if (Ping(h) != RFC_OK) ++failures;
            RFC_ERROR_INFO_EX last{};
            RfcLastErrorEx(&last);
            if (last.group == RFC_ERROR_LOGON_FAILURE) ++failures; // another thread's error
            RfcClose(h);
        });
    }
    // The threads only count failures; the one check follows once all of them have been joined.
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(RfcClientTest, BlankPartnerReleaseIsReportedBlank) {
    RFC_ERROR_INFO_EX e{};
    RFC_HANDLE h = Open("CLIENT=100 USER=QEL PASSWD=secret ASHOST=oldapp SYSNR=00", e);
    ASSERT_NE(h, 0u) << e.message;
    RFC_ATTRIBUTES a;
    ASSERT_EQ(RfcGetAttributes(h, &a), RFC_OK);
    // The logon leaves the release blank, and the client passes that on instead of inventing one.
    // The release can still be had by calling the function module, as the next check shows.
    EXPECT_EQ(Field(a.partner_rel, sizeof a.partner_rel), "");
    RFC_RC rc;
    EXPECT_EQ(SystemRelease(h, rc), "40B");
    RfcClose(h);
}

// Logon, attributes, ping and the system release for every supported release.
class RfcReleaseTest : public qeltest::SapSimSuite<RfcReleaseTest, ::testing::TestWithParam<const char*>> {
public:
    // Uses a landscape of its own, with one system for each release.
    static constexpr const char* kLandscape = "releases.txt";

protected:
    void SetUp() override {
        RfcInit();
        SetTimeout(5000);
        SapSimSuite::SetUp();
    }
};

TEST_P(RfcReleaseTest, LogonAttributesPing) {
    // The order matters, as the position gives the system number: "46C" is at 8, so it becomes
    // host rel46c with number 08. The search stops at 9 without a comparison, so the last entry is
    // what remains when nothing else matches.
    static const char* all[] = {"30D", "31I", "40A", "40B", "45A", "45B", "46A", "46B", "46C", "46D"};
    std::string release = GetParam();
    int index = 0;
    while (index < 9 && release != all[index]) ++index;
    const std::string sysnr = "0" + std::to_string(index); // the landscape numbers them 00 to 09
    std::string host = "rel" + release;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string cs = "CLIENT=100 USER=QEL PASSWD=secret LANG=DE ASHOST=" + host + " SYSNR=" + sysnr + " ";
    RFC_ERROR_INFO_EX e{};
    RFC_HANDLE h = RfcOpenEx(cs.c_str(), &e);
    ASSERT_NE(h, 0u) << e.message;
    RFC_ATTRIBUTES a;
    ASSERT_EQ(RfcGetAttributes(h, &a), RFC_OK);
    EXPECT_EQ(Field(a.partner_rel, sizeof a.partner_rel), release);
    EXPECT_EQ(Field(a.language, sizeof a.language), "D");
    EXPECT_EQ(Field(a.systnr, sizeof a.systnr), sysnr);
    EXPECT_EQ(Ping(h), RFC_OK);
    RFC_RC rc;
    EXPECT_EQ(SystemRelease(h, rc), release);
    RfcClose(h);
}

// These values have to stay in step with the array in the test, which turns each one into a system
// number. The lambda puts the release into the test name in place of a running index; such names
// may hold only letters, digits and underscores, and must be unique.
INSTANTIATE_TEST_SUITE_P(Releases, RfcReleaseTest,
                         ::testing::Values("30D", "31I", "40A", "40B", "45A", "45B", "46A", "46B", "46C", "46D"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace

}  // namespace rfc_client_test
