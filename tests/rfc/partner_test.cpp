// The RFC client library against a scripted partner: replies that the simulated system never
// sends (a refusal without an error group, a failure that names the protocol group, a frame
// that claims far more bytes than come).
#include "AllocationCounter.h"
#include "FakePartner.h"

#include "qelrfc/rfc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace partner_test {

namespace {

using qeltest::AllocationCounter;
using qeltest::FakePartner;

// Writes the low byte first whatever the host's byte order, so U32(258) gives the bytes 02 01 00
// 00.
std::string U32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
// The text follows its length without a terminator: Str("FAK") gives 03 00 00 00 and then three
// letters, and an empty text is just four zero bytes.
std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s; }

const uint8_t kLogonReply = 2, kReply = 4;

std::string LogonOk() {
    return FakePartner::Frame(kLogonReply, U32(0) + U32(2) + Str("SYSID") + Str("FAK") + Str("PARTNER_REL") + Str("46C"));
}
// The leading 2 marks a failed call, where the success replies start with 0. The group is only the
// partner's claim, so a test can send one that the client must not take over.
std::string Failure(uint32_t group, const std::string& key, const std::string& message) {
    return FakePartner::Frame(kReply, U32(2) + U32(group) + Str(key) + Str(message));
}
std::string EmptyOk() { return FakePartner::Frame(kReply, U32(0) + U32(0) + U32(0)); }

void SetTimeout(const char* ms) {
#ifdef _WIN32
    _putenv_s("QEL_RFC_TIMEOUT_MS", ms);
#else
    setenv("QEL_RFC_TIMEOUT_MS", ms, 1);
#endif
}

// The parameter and table lists end at an entry with a null name, so one zeroed entry is an empty
// list.
RFC_RC Ping(RFC_HANDLE h) {
    RFC_PARAMETER none[1] = {};
    RFC_TABLE no_tables[1] = {};
    char* exception = nullptr;
    return RfcCallReceive(h, "RFC_PING", none, none, no_tables, &exception);
}

class PartnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RfcInit();
        SetTimeout("5000");
        ASSERT_TRUE(partner_.Listening());
        // The route name has to match ASHOST=fake in Open, which is how the logon finds the
        // scripted partner.
        partner_.UseRoute("fake");
    }
    RFC_HANDLE Open(RFC_ERROR_INFO_EX& e) { return RfcOpenEx("ASHOST=fake SYSNR=00 CLIENT=100 USER=U PASSWD=P", &e); }

    FakePartner partner_;
};

// With group 0 and two empty texts on the wire, the client has to supply the group, key and
// message itself.
TEST_F(PartnerTest, RefusalWithoutGroupOrTextsStillReadsAsALogonFailure) {
    partner_.Answer({FakePartner::Frame(kLogonReply, U32(2) + U32(0) + Str("") + Str(""))});
    RFC_ERROR_INFO_EX e{};
    EXPECT_EQ(Open(e), 0u);
    EXPECT_EQ(e.group, RFC_ERROR_LOGON_FAILURE);
    EXPECT_STRNE(e.key, "");
    EXPECT_STRNE(e.message, "");
    RFC_ERROR_INFO_EX last{};
    EXPECT_EQ(RfcLastErrorEx(&last), RFC_ERROR_LOGON_FAILURE);
}

TEST_F(PartnerTest, PartnerFailuresLeaveTheHandleUsableWhateverGroupTheyName) {
    // The replies are used up in order: the logon, one for each of the two failing pings, and the
    // success that proves the connection still works.
    partner_.Answer({LogonOk(), Failure(RFC_ERROR_PROTOCOL, "SOME_FAILURE", "told by the partner"),
                     Failure(RFC_ERROR_COMMUNICATION, "", ""), EmptyOk()});
    RFC_ERROR_INFO_EX e{};
    RFC_HANDLE h = Open(e);
    ASSERT_NE(h, 0u) << e.message;
    EXPECT_EQ(Ping(h), RFC_SYS_EXCEPTION);
    RfcLastErrorEx(&e);
    EXPECT_EQ(e.group, RFC_ERROR_SYSTEM_FAILURE);
    EXPECT_STREQ(e.key, "SOME_FAILURE");
    EXPECT_EQ(RfcIsValidHandle(h, &e), RFC_OK) << "a failure the partner reports does not break the connection";
    EXPECT_EQ(Ping(h), RFC_SYS_EXCEPTION);
    RfcLastErrorEx(&e);
    EXPECT_EQ(e.group, RFC_ERROR_SYSTEM_FAILURE);
    EXPECT_STRNE(e.message, "");
    EXPECT_EQ(Ping(h), RFC_OK);
    RfcClose(h);
}

TEST_F(PartnerTest, AFrameIsReadAsItsBytesArriveNotReservedByItsClaimedLength) {
    // Keeps the wait for the bytes that never come short.
    SetTimeout("400");
    // A reply that claims 256 MiB and sends 100 bytes of it, then nothing.
    std::string liar = FakePartner::Frame(kReply, U32(0) + U32(0) + U32(1) + Str("T") + U32(1) + Str("C") +
                                                      U32(100000) + std::string(70, '\0'),
                                          256 * 1024 * 1024);
    partner_.Answer({LogonOk(), liar});
    RFC_ERROR_INFO_EX e{};
    RFC_HANDLE h = Open(e);
    ASSERT_NE(h, 0u) << e.message;
    // One character field of 8 bytes, matching the row width given to ItCreate and to the table
    // entry below.
    static const RFC_TYPE_ELEMENT elements[] = {{"C", RFCTYPE_CHAR, 8, 0, 0}};
    RFC_TYPEHANDLE type = 0;
    ASSERT_EQ(RfcInstallStructure("PARTNERLINE", elements, 1, &type), RFC_OK);
    ITAB_H t = ItCreate("T", 8, 0, 0);
    RFC_PARAMETER none[1] = {};
    RFC_TABLE tables[] = {{"T", 0, type, 8, t, 0}, {nullptr, 0, 0, 0, nullptr, 0}};
    char* exception = nullptr;
    // Measuring starts after all setup, so the peak covers the call alone. The limit is 4 MiB, a
    // 64th of the claimed length, so reserving the claimed size up front would fail the test.
    size_t begin = AllocationCounter::Begin();
    EXPECT_EQ(RfcCallReceive(h, "ANY", none, none, tables, &exception), RFC_FAILURE);
    EXPECT_LT(AllocationCounter::PeakSince(begin), size_t(4) << 20);
    RfcLastErrorEx(&e);
    EXPECT_STREQ(e.key, "RFC_TIMEOUT");
    // The table stays empty, although the reply had begun to describe rows for it.
    EXPECT_EQ(ItFill(t), 0u);
    EXPECT_EQ(RfcIsValidHandle(h, &e), RFC_CLOSED);
    ItDelete(t);
    RfcClose(h);
}

} // namespace

}  // namespace partner_test
