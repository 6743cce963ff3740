// The logon and reconnect rules every capture connection shares: the profile's "Logon" values
// become the connect fields (the stored password scrambled), each server gets the same logon on
// its own host and system number, and a failed ping reopens the connection unless a stop came.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CCollectorException.h"
#include "CaptureConnection.h"
#include "FakeRfc.h"
#include "RfcPasswordScrambler.h"

namespace capture_connection_test {

namespace {

// Built from pointer and length, so a null character inside the value would be kept and make the
// comparison fail.
std::string S(const CString& s) { return std::string(static_cast<LPCTSTR>(s), s.GetLength()); }

TEST(CaptureConnection, LogonComesFromTheProfile)
{
    // Scramble works in place, so the profile holds the scrambled text while the check below
    // expects "secret": the read has to undo it.
    std::string scrambled = "secret";
    RfcPasswordScrambler::Scramble(scrambled);
    const std::map<std::string, std::string> logon = {
        {"AppServer", "qasapp"}, {"Client", "100"},        {"Language", "EN"},
        {"Password", scrambled}, {"SystemNumber", "07"},   {"User", "QEL"},
        {"Domain", "CORP"},      {"SapRouter", "/H/gw/S/3299"}};
    CFakeRfc rfc;
    // A key asked for in another section, or one not in the map, answers empty, so a wrong lookup
    // shows up as an empty field.
    ReadLogonProfile(rfc, [&](const char* section, const char* key) {
        if (std::string(section) != "Logon" || logon.count(key) == 0)
            return CString();
        return CString(logon.at(key).c_str());
    });
    const ConnectFields& f = rfc.m_ConnectFields;
    EXPECT_EQ(S(f.m_ASHOST), "qasapp");
    EXPECT_EQ(S(f.m_CLIENT), "100");
    EXPECT_EQ(S(f.m_LANG), "EN");
    EXPECT_EQ(S(f.m_PASSWD), "secret");
    EXPECT_EQ(S(f.m_SYSNR), "07");
    EXPECT_EQ(S(f.m_USER), "QEL");
    EXPECT_EQ(S(f.m_Domain), "CORP");
    EXPECT_EQ(S(f.m_SapRouter), "/H/gw/S/3299");

    // A program that gives no profile leaves every field empty.
    CFakeRfc none;
    ReadLogonProfile(none, ProfileReader());
    EXPECT_EQ(S(none.m_ConnectFields.m_ASHOST), "");
    EXPECT_EQ(S(none.m_ConnectFields.m_USER), "");
}

TEST(CaptureConnection, EachServerGetsTheLogonOnItsOwnHost)
{
    // The source's host and number differ from the ones passed in (qasmsg and 00 against qasapp2
    // and 01), so copying every field unchanged would fail the first two checks.
    CFakeRfc message;
    message.m_ConnectFields.m_ASHOST = "qasmsg";
    message.m_ConnectFields.m_SYSNR = "00";
    message.m_ConnectFields.m_USER = "QEL";
    message.m_ConnectFields.m_PASSWD = "secret";
    message.m_ConnectFields.m_SapRouter = "/H/gw";
    CFakeRfc server;
    CopyLogon(server, message, "qasapp2", SystemNumberOf("qasapp2_QAS_01"));
    EXPECT_EQ(S(server.m_ConnectFields.m_ASHOST), "qasapp2");
    EXPECT_EQ(S(server.m_ConnectFields.m_SYSNR), "01");
    EXPECT_EQ(S(server.m_ConnectFields.m_USER), "QEL");
    EXPECT_EQ(S(server.m_ConnectFields.m_PASSWD), "secret");
    EXPECT_EQ(S(server.m_ConnectFields.m_SapRouter), "/H/gw");
    EXPECT_EQ(S(message.m_ConnectFields.m_ASHOST), "qasmsg") << "the source stays as it was";

    // The number is what follows the last underscore: "x_Y_12" gives "12". A name without an
    // underscore comes back whole, "7" is not padded to two digits, and an empty name gives an
    // empty number.
    const struct {
        const char* name;
        const char* number;
    } names[] = {{"qasapp_QAS_00", "00"}, {"x_Y_12", "12"}, {"07", "07"}, {"7", "7"}, {"", ""}};
    for (const auto& n : names)
        EXPECT_EQ(S(SystemNumberOf(n.name)), n.number) << n.name;
    EXPECT_EQ(S(Trimmed("  qasapp \t")), "qasapp");
}

TEST(CaptureConnection, AFailedPingReopensUnlessAStopCame)
{
    // A connection that is already closed is opened without a second close. A stop leaves every
    // count at zero and the log empty, so it has to be noticed before the failure is logged.
    struct Case {
        const char* name;
        bool open;       // the connection is still open when the ping failed
        bool cancelled;  // a stop came
        int closes, opens, bringUps;
        std::vector<std::string> logged;
    } cases[] = {
        {"open", true, false, 1, 1, 1, {"RFC Exception: partner lost"}},
        {"already closed", false, false, 0, 1, 1, {"RFC Exception: partner lost"}},
        {"stopped", true, true, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeRfc rfc;
        if (c.open)
            rfc.Open();
        // The Open above is counted too; subtracting it leaves the opens made by the reopening
        // alone.
        const int opensBefore = rfc.opens;
        int bringUps = 0;
        std::vector<std::string> logged;
        bool raised = false;
        try {
            // The test keeps no pointer to the exception, so deleting it falls to the function
            // called.
            ReopenAfterFailedPing(
                rfc, new CRfcException("partner lost"),
                [&] {
                    // The stop is reported by throwing, which leaves the function before it can
                    // log, close or open.
                    if (c.cancelled)
                        CCollectorException::Throw("processing canceled.");
                },
                [&](const CString& t) { logged.push_back(S(t)); }, [&] { ++bringUps; });
        } catch (CException* e) {
            // MFC exceptions caught by pointer are released with Delete, not with the delete
            // operator.
            e->Delete();
            raised = true;
        }
        // The stop's exception must reach the caller, and a plain ping failure must not.
        EXPECT_EQ(raised, c.cancelled);
        EXPECT_EQ(rfc.closes.load(), c.closes);
        EXPECT_EQ(rfc.opens.load() - opensBefore, c.opens);
        EXPECT_EQ(bringUps, c.bringUps);
        EXPECT_EQ(logged, c.logged);
    }
}

}  // namespace

}  // namespace capture_connection_test
