// The portable rules behind the Collector's dialogs: which information counts as missing and in
// what order it is asked for, the logon checks, and the database host list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "CSessionWriter.h"
#include "HostList.h"
#include "InformationFields.h"
#include "LogonChecks.h"
#include "SaposcolFigures.h"
#include "resource.h"

namespace {

TEST(InformationFields, MissingIsEmptyOrExactlyTheMark)
{
    struct Case { const char* value; bool missing; };
    const Case cases[] = {{"", true}, {"?", true}, {"? ", false}, {" ?", false}, {"??", false}, {"Acme", false}};
    for (const Case& c : cases) EXPECT_EQ(IsInformationMissing(c.value), c.missing) << '"' << c.value << '"';
}

// Filling the checked fields one by one in table order reports each next one, then none.
void ExpectAskedInOrder(const InformationFieldTable& table, const std::vector<int>& expectedControls)
{
    std::vector<CString> values(table.count);
    for (int i = 0; i < table.count; ++i) values[i] = table.fields[i].emptyDefault ? table.fields[i].emptyDefault : "";
    std::vector<int> asked;
    for (int guard = 0; guard < table.count; ++guard) {
        const int missing = FirstMissingInformation(table, values.data());
        if (missing < 0) break;
        asked.push_back(table.fields[missing].control);
        values[missing] = "filled";
    }
    EXPECT_EQ(asked, expectedControls) << table.section;
    EXPECT_EQ(FirstMissingInformation(table, values.data()), -1);
}

TEST(InformationFields, ChecksRunInTheOrderTheUserIsTold)
{
    ExpectAskedInOrder(kCustomerFields, {IDC_CUST_COMPANY, IDC_CUST_ADDRESS1, IDC_CUST_CITYSTATEZIP, IDC_CUST_COUNTRY,
                                         IDC_CUST_CONTACT, IDC_CUST_TELEPHONE, IDC_CUST_EMAIL});
    ExpectAskedInOrder(kQelFields, {IDC_QEL_NAME, IDC_QEL_CITYSTATEZIP, IDC_QEL_COUNTRY, IDC_QEL_TELEPHONE,
                                    IDC_QEL_EMAIL, IDC_QEL_REASON});
}

TEST(InformationFields, TablesAreConsistent)
{
    for (const InformationFieldTable* t : {&kCustomerFields, &kQelFields}) {
        std::set<int> controls;
        std::set<std::string> keys;
        for (int i = 0; i < t->count; ++i) {
            const InformationField& f = t->fields[i];
            EXPECT_TRUE(controls.insert(f.control).second) << f.key;
            EXPECT_TRUE(keys.insert(f.key).second) << f.key;
            // A checked field starts as "?", so a first run stops on it.
            if (f.missing) EXPECT_STREQ(f.emptyDefault, "?") << f.key;
        }
    }
    std::set<std::string> industries(kIndustries, kIndustries + kIndustryCount);
    EXPECT_EQ(kIndustryCount, 34);
    EXPECT_EQ(industries.size(), 34u);
    EXPECT_STREQ(kIndustries[0], "Aerospace");
}

// What the wizard lets the user type is what the control file keeps: each text field's limit is its
// record field's width. Every field gets one letter more than its limit, each field its own letter;
// the record then holds exactly 'limit' of each.
TEST(InformationFields, LimitsAreTheControlFilesWidths)
{
    struct Case {
        const InformationFieldTable* table;
        void (*write)(LPCTSTR, const ProfileSource&);
        size_t size;
    } cases[] = {
        {&kCustomerFields, &CSessionWriter::WriteCustomerCtl, 832},
        {&kQelFields, &CSessionWriter::WriteSalesRepCtl, 1184},
    };
    const std::string path = ::testing::TempDir() + "information_limits.col";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table->section);
        auto letter = [](int i) { return char('A' + i); };
        c.write(path.c_str(), [&](const char*, const char* key) {
            for (int i = 0; i < c.table->count; ++i)
                if (std::string(c.table->fields[i].key) == key && !c.table->fields[i].industryList)
                    return CString(std::string(size_t(c.table->fields[i].limit) + 1, letter(i)).c_str());
            return CString("");
        });
        std::string record;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buf[2048];
            record.assign(buf, std::fread(buf, 1, sizeof buf, f));
            std::fclose(f);
        }
        ASSERT_EQ(record.size(), c.size);
        for (int i = 0; i < c.table->count; ++i) {
            const InformationField& f = c.table->fields[i];
            if (f.industryList) continue;
            EXPECT_GT(f.limit, 0) << f.key;
            EXPECT_EQ(std::count(record.begin(), record.end(), letter(i)), f.limit) << f.key;
        }
    }
    std::remove(path.c_str());
}

TEST(LogonChecks, FirstFailingCheckWins)
{
    struct Case { const char* server; const char* sysnr; const char* client; const char* user; const char* password;
                  const char* language; int control; const char* message; };
    const char* kDotted = "Please do not enter an IP address or\n domain suffix for the short host name.";
    const Case cases[] = {
        {"?", "", "", "", "", "", IDC_APPSERVER, "Please enter a short host name."},
        {"", "00", "000", "U", "p", "EN", IDC_APPSERVER, "Please enter a short host name."},
        {"sap01.example.com", "00", "000", "U", "p", "EN", IDC_APPSERVER, kDotted},
        {"192.168.0.1", "00", "000", "U", "p", "EN", IDC_APPSERVER, kDotted},
        {"sap01.", "00", "000", "U", "p", "EN", IDC_APPSERVER, kDotted},
        {"sap01", "", "", "U", "p", "EN", IDC_SYSTEMNUMBER, "Please enter a system number."},
        {"sap01", "00", "", "U", "p", "EN", IDC_CLIENT, "Please enter a client."},
        {"sap01", "00", "000", "?", "p", "EN", IDC_USER, "Please enter a SAP user id."},
        {"sap01", "00", "000", "", "p", "EN", IDC_USER, "Please enter a SAP user id."},
        {"sap01", "00", "000", "U", "??????", "EN", IDC_PASSWORD, "Please enter a password."},
        {"sap01", "00", "000", "U", "", "EN", IDC_PASSWORD, "Please enter a password."},
        {"sap01", "00", "000", "U", "?", "", IDC_LANGUAGE, "Please enter a language."},
        {"sap01", "00", "000", "U", "?", "EN", 0, nullptr},
        {"SAP-01_x", "99", "999", "?U", "???????", "E", 0, nullptr},
        // Scrambled, byte i of n adds n + i: 0xFC + 4 + 0 and 0xFB + 3 + 2 wrap to a NUL byte.
        {"sap01", "00", "000", "U", "\xFC" "abc", "EN", IDC_PASSWORD, kPasswordNotStorable},
        {"sap01", "00", "000", "U", "ab\xFB", "EN", IDC_PASSWORD, kPasswordNotStorable},
        {"sap01", "00", "000", "U", "a\xFC", "EN", 0, nullptr},
        {"sap01", "00", "000", "U", "\xFF\xFE\xFD", "EN", 0, nullptr},
    };
    for (const Case& c : cases) {
        LogonValues v;
        v.appServer = c.server;
        v.systemNumber = c.sysnr;
        v.client = c.client;
        v.user = c.user;
        v.password = c.password;
        v.language = c.language;
        const LogonCheckFailure failure = CheckLogonValues(v);
        EXPECT_EQ(failure.control, c.control) << c.server << '/' << c.user << '/' << c.password;
        if (c.message) EXPECT_STREQ(failure.message, c.message);
        else EXPECT_EQ(failure.message, nullptr);
    }
}

TEST(HostList, EveryHostOnceWithoutRegardToCase)
{
    struct Case { std::vector<const char*> lines; std::vector<std::string> listed; };
    const Case cases[] = {
        {{"db01", "db01", "app1"}, {"db01", "app1"}},           // a host with several instances
        {{"DB01", "db01"}, {"DB01"}},                            // same name, other case
        {{"db01", "db011"}, {"db01", "db011"}},                  // one name a prefix of the other
        {{"db011", "db01"}, {"db011", "db01"}},                  // in either order
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<CString> hosts;
        for (const char* h : c.lines) AddHostOnce(hosts, h);
        std::vector<std::string> listed;
        for (const CString& h : hosts) listed.push_back(static_cast<LPCTSTR>(h));
        EXPECT_EQ(listed, c.listed);
    }
}

} // namespace

TEST(CollectorDestinationFigures, RealFiguresAddUpToAtLeastOne)
{
    struct Case {
        std::vector<CString> figures;
        bool valid;
    };
    const Case cases[] = {
        {{"0", "0", "0"}, false},
        {{"1", "0", "0"}, true},
        {{"-1", "-1", "-1"}, false},  // nothing sent
        // A layout without the last two figures sends "-1" for them; they must not cancel a
        // real figure.
        {{"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "-1", "-1"}, true},
        {{"4", "-3", "0"}, true},
        {{"2", "-3", "0"}, false},
        {{"", "abc", "0"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.figures.size() << " figures, first " << (LPCTSTR)c.figures[0]);
        EXPECT_EQ(SaposcolFiguresValid(c.figures), c.valid);
    }
}

// The destination is proven with the call the capture will make: the paging call for the
// database system's both spellings, the CPU line for every other.
TEST(CollectorDestinationFigures, PagingCallForEitherSpellingOfTheDatabase)
{
    const struct {
        const char* system;
        bool paging;
    } cases[] = {
        {"DB2", true}, {"YEK", true}, {"DB2 ", true}, {"ORA", false},
        {"DB4", false}, {"QXJ", false}, {"db2", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaposcolPagingFigures(c.system), c.paging) << "\"" << c.system << "\"";
}
