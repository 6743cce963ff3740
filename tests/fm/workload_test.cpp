// The capture's workload read (FmWorkloadReader, the instance thread's own) against the simulated
// system, for every layout: every dialog step delivered exactly once over successive windows
// (across midnight, a reset of the file and a read that fails half-way), every member equal to
// what the simulator served, and the mends of the facade's table handling.
#include "CExtendedRfc.h"
#include "CRfcFunctionModule.h"
#include "FmTableAccessors.h"
#include "FmRequestClasses.h"
#include "FmWorkloadReader.h"
#include "FmSimSuite.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace workload_test {

namespace {

// The length is passed along with the pointer, so the copy takes exactly GetLength characters and
// does not stop at a zero character inside the text.
std::string S(const CString& s) { return std::string(static_cast<LPCTSTR>(s), s.GetLength()); }

// Runs the callable and turns its outcome into text, so a test can compare "none" on success or
// search the message on failure. Only MFC exceptions are caught here. An exception of another kind
// passes through to the test framework.
template <class F>
std::string Raised(F f) {
    // Both handlers receive a pointer, as MFC throws its exceptions, and so must call Delete
    // themselves. The text is copied out first, because the exception object is gone afterwards.
    try {
        f();
    } catch (CRfcException* e) {
        std::string m = S(e->m_message);
        e->Delete();
        return m;
    } catch (CException* e) {
        // An exception that is not an RFC one still has to yield text other than "none", or a
        // failed call would look like a success. Its message comes from GetExceptionMessage, as it
        // has no m_message to rely on here.
        CString text;
        GetExceptionMessage(e, text);
        e->Delete();
        return S(text);
    }
    return "none";
}

// One release of the simulated landscape and the host that runs it. The instance name is not
// stored, because InstanceOf builds it from the host and the entry's position in kLayouts.
struct Layout {
    const char* release;
    const char* host;
};

// The order matters: an entry's index becomes the digit in its instance name. Inserting or moving
// an entry would make the statreset, statrecords and statrecord requests name instances that do
// not match the host. The loops over this table also have its length, 7, written into them.
const Layout kLayouts[] = {{"30D", "wl30d"}, {"31I", "wl31i"}, {"40A", "wl40a"}, {"45B", "wl45b"},
                           {"46B", "wl46b"}, {"46C", "wl46c"}, {"46D", "wl46d"}};

// For example, host wl46c at index 5 gives "wl46c_W05_00". The "_W0" prefix leaves room for a
// single digit, so the index has to stay between 0 and 9.
std::string InstanceOf(const Layout& l, int index) {
    return std::string(l.host) + "_W0" + std::to_string(index) + "_00";
}

// The fixture has no SetUp of its own, so a test that depends on the host's time first sets it
// with "freeze" and then moves it with "advance". Without that, the expected dates and the windows
// read would depend on when the test runs.
class WorkloadTest : public qeltest::FmSimSuite<WorkloadTest> {
public:
    static constexpr const char* kLandscape = "workload.txt";

protected:
    // Brings a facade to the state the tests start from. The release has to be known before other
    // requests are made, since the facade picks the request class and the table layout by it. The
    // function returns void because the ASSERT macros need that, and a failing one leaves only
    // this function.
    static void Logon(CBaseRfc& rfc, const char* host) {
        SetLogon(rfc, host);
        ASSERT_EQ(Raised([&] { rfc.Open(); }), "none");
        ASSERT_EQ(Raised([&] { rfc.GetAttributes(); }), "none");
        ASSERT_EQ(Raised([&] { rfc.VerifyRelease(); }), "none");
    }
};

// The step's identity: the simulator writes its serial number into ROLLKEY in every layout.
uint32_t SerialOf(const FmWorkloadReader::Step& s) {
    // The indexes are positions in the member tables and must follow them: 20 for a background
    // step, 18 for a normal one. If a member is added or moved before ROLLKEY, the name check
    // below reports it, instead of some other column being taken for the serial number.
    int index = s.background ? 20 : 18; // ROLLKEY in the two row records
    const char* name = s.background ? SapwlStatrecReadFileV2BtcStepRecordsRow::kMembers[index].name
                                    : SapwlStatrecReadFileV2NormalRecordsRow::kMembers[index].name;
    EXPECT_STREQ(name, "ROLLKEY");
    // The key is hexadecimal text, so "000000FF" becomes 255. Text that does not start with a
    // hexadecimal digit becomes 0, and several such steps would then show up as one serial
    // delivered more than once.
    return static_cast<uint32_t>(std::strtoul(S(s.values[static_cast<size_t>(index)]).c_str(), nullptr, 16));
}

// Parses the simulator's answer of three blank-separated parts: a status word, a count and a
// comma-separated list. "OK 3 7,8,9" becomes the set {7, 8, 9}. With a count of 0 the list stays
// empty and so does the set.
std::set<uint32_t> Serials(const std::string& answer) {
    std::set<uint32_t> out;
    std::istringstream in(answer);
    std::string ok, count, list;
    in >> ok >> count >> list;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) out.insert(static_cast<uint32_t>(std::stoul(item)));
    // A set drops repeats, so comparing its size with the announced count shows a list that was
    // cut short or that names a serial twice. The tests rely on this set as the truth about which
    // steps exist.
    EXPECT_EQ(out.size(), std::stoul(count));
    return out;
}

// Joins date and time into the 14 digits the simulator's commands use, for example "20020114" and
// "234000" into "20020114234000".
std::string Stamp(const CTime& t) { return FmWorkloadReader::Date(t) + FmWorkloadReader::Time(t); }

// Only blanks are removed, not tabs or line ends. For " 42 " the first kept position is 1 and the
// last is 2, which gives "42".
std::string Trim(std::string s) {
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    // Text that is empty or all blanks has no first kept position. It must be answered here,
    // because substr would throw when given npos as its start.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Texts are equal, or both are the same number in two notations (a float's decimals).
bool SameValue(const std::string& served, const std::string& read) {
    std::string a = Trim(served), b = Trim(read);
    // Equal texts are settled before the numeric attempt, so ordinary words such as a transaction
    // code never depend on strtod.
    if (a == b) return true;
    char* ea = nullptr;
    char* eb = nullptr;
    double da = std::strtod(a.c_str(), &ea), db = std::strtod(b.c_str(), &eb);
    // Both texts must be numbers to their last character, so "12A" does not equal "12", while
    // "1.5" equals "1.5000". The tests for empty text are needed because strtod turns "" into 0
    // with its end pointer on the terminator, and a blank value would then pass as equal to "0".
    return !a.empty() && !b.empty() && *ea == 0 && *eb == 0 && da == db;
}

// A facade whose normal-record line read fails at one line, as a lost connection would.
class FailingRfc : public CExtendedRfc {
public:
    // The line number at which the read fails. Lines count from 1, so 0 matches no line and
    // switches the failure off.
    unsigned fail_at = 0;
    void SapwlStatrecReadFileV2NormalRecordsLine(unsigned line) override {
        if (line == fail_at) ThrowRfcMessage("RFC Exception: connection lost while reading.");
        CExtendedRfc::SapwlStatrecReadFileV2NormalRecordsLine(line);
    }
};

// Runs eight reads over a host clock that moves only when told, and compares what was delivered
// with the simulator's own list of steps. The reader object lives through the whole loop, since
// its NextStart carries the boundary from one window to the next.
TEST_F(WorkloadTest, EveryStepExactlyOnceAcrossMidnightResetAndFailure) {
    for (int i = 0; i < 7; ++i) {
        const Layout& l = kLayouts[i];
        SCOPED_TRACE(l.release);
        // 23:40 on the host: the windows of five minutes cross midnight.
        ASSERT_EQ(Control("freeze 20020114234000"), "OK");
        FailingRfc rfc;
        Logon(rfc, l.host);
        FmWorkloadReader::Preset(rfc.m_SapwlStatrecReadFileParams);
        CTime first;
        // With the clock frozen at 23:40:00 the first window starts at 23:30:00. The host's clock
        // is asked, not the local one, because the windows are expressed in the host's time.
        ASSERT_EQ(Raised([&] { first = rfc.GetHostClock() - CTimeSpan(0, 0, 10, 0); }), "none");
        FmWorkloadReader reader(rfc, first);
        std::map<uint32_t, int> seen;
        // Counts deliveries per serial number instead of only collecting the numbers, so that a
        // second delivery of the same step stays visible.
        auto commit = [&](const FmWorkloadReader::Step& s) { ++seen[SerialOf(s)]; };
        unsigned reads = 0;
        for (int window = 0; window < 8; ++window) {
            if (window == 2) {
                // A read that fails half-way delivers nothing; the next covers the same steps.
                rfc.fail_at = 3;
                EXPECT_NE(Raised([&] { reader.Read(commit); }).find("connection lost while reading."), std::string::npos);
                // Its lines are let go at once, not held until the next read.
                EXPECT_EQ(rfc.SapwlStatrecReadFileV2NormalRecordsCount(), 0u);
                EXPECT_EQ(rfc.SapwlStatrecReadFileV2BtcStepRecordsCount(), 0u);
                rfc.fail_at = 0;
            }
            // This read also runs in window 2, directly after the failed one and with the clock
            // unmoved. The sum grows only by reads that return, as a raised exception leaves the
            // addition undone.
            ASSERT_EQ(Raised([&] { reads += reader.Read(commit); }), "none");
            if (window == 4) {
                // The reset comes after the fifth read and before the clock moves on, so windows 5
                // to 7 read a file that has been reset. The reader gets no notice of it and has to
                // cope by itself.
                ASSERT_EQ(Control("statreset " + InstanceOf(l, i)), "OK");
            }
            // Five minutes per turn: the eight reads happen at 23:40, 23:45 and so on up to 00:15
            // of the next day. The advance after the last read has no effect on the comparison,
            // which ends at the reader's own boundary.
            ASSERT_EQ(Control("advance 300"), "OK");
        }
        // NextStart is where the next window would begin, so the last second already covered lies
        // one second before it. Using NextStart itself would ask the simulator for steps that no
        // read has fetched yet.
        CTime last = reader.NextStart() - CTimeSpan(0, 0, 0, 1);
        EXPECT_EQ(FmWorkloadReader::Date(last), "20020115") << "the windows crossed midnight";
        std::set<uint32_t> expected =
            Serials(Control("statrecords " + InstanceOf(l, i) + " " + Stamp(first) + " " + Stamp(last)));
        // Guards the comparisons that follow: with an empty list on both sides they would pass
        // without having shown anything.
        EXPECT_GT(expected.size(), 200u);
        // Equal totals alone would not be enough, since one lost step and one doubled step cancel
        // out. The count per serial and the comparison of the two sets below tell these cases
        // apart.
        EXPECT_EQ(reads, expected.size());
        std::set<uint32_t> got;
        for (const auto& s : seen) {
            EXPECT_EQ(s.second, 1) << "step " << s.first << " delivered " << s.second << " times";
            got.insert(s.first);
        }
        EXPECT_EQ(got, expected);
        // The tables are freed after every read.
        EXPECT_EQ(rfc.SapwlStatrecReadFileV2NormalRecordsCount(), 0u);
        EXPECT_EQ(rfc.SapwlStatrecReadFileV2BtcStepRecordsCount(), 0u);
        rfc.Close();
    }
}

// Line reads ask the cancel event at most once per clock tick (each ask is a round trip to the
// Wine server): a cancel set while a table is read still ends the read within a tick.
TEST_F(WorkloadTest, ACancelEndsATableReadWithinAClockTick) {
    // The benchmark's instance, which no other test reads: a thousand steps a second.
    ASSERT_EQ(Control("freeze 20020614120000"), "OK");
    CExtendedRfc rfc;
    Logon(rfc, "wlbench");
    FmWorkloadReader::Preset(rfc.m_SapwlStatrecReadFileParams);
    CTime end;
    ASSERT_EQ(Raised([&] { end = rfc.GetHostClock(); }), "none");
    // Four seconds at the rate named above give roughly four thousand steps, enough lines to keep
    // reading without returning to the same one at once.
    CTime start = end - CTimeSpan(0, 0, 0, 4);
    // The window is filled in by hand and the facade is called directly, because FmWorkloadReader
    // frees the tables after its read and this test needs the lines to stay.
    SapwlStatrecReadFileParams& p = rfc.m_SapwlStatrecReadFileParams;
    p.m_READ_START_DATE = FmWorkloadReader::Date(start).c_str();
    p.m_READ_START_TIME = FmWorkloadReader::Time(start).c_str();
    p.m_READ_END_DATE = FmWorkloadReader::Date(end).c_str();
    p.m_READ_END_TIME = FmWorkloadReader::Time(end).c_str();
    ASSERT_EQ(Raised([&] { rfc.SapwlStatrecReadFile(); }), "none");
    unsigned lines = rfc.SapwlStatrecReadFileV2NormalRecordsCount();
    // Besides proving that there is something to read, this keeps the divisor lines - 1 in the
    // loop below above zero.
    ASSERT_GT(lines, 10u);
    // Set only after the call has returned, so it is the reading of lines that has to notice the
    // cancel and not the remote call.
    SetEvent(rfc.m_hCancel);
    // Lines 2 to the last, over and over: line 1 always asks.
    auto began = std::chrono::steady_clock::now();
    std::string raised = "none";
    for (unsigned i = 0; raised == "none" && std::chrono::steady_clock::now() - began < std::chrono::seconds(5); ++i)
        raised = Raised([&] { rfc.SapwlStatrecReadFileV2NormalRecordsLine(2 + i % (lines - 1)); });
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    EXPECT_NE(raised.find("processing canceled."), std::string::npos) << raised;
    // One second is far more than a clock tick, so a busy machine does not fail the test, yet it
    // is well below the loop's limit of five seconds.
    EXPECT_LT(took.count(), 1000);
    EXPECT_NE(Raised([&] { rfc.SapwlStatrecReadFileV2NormalRecordsLine(1); }).find("processing canceled."),
              std::string::npos);
}

// Reads one window per layout, asks the simulator for the same steps by serial number and compares
// member by member. It looks both ways: a served member must have arrived, and a numeric member
// that was not served must still hold its reset text.
TEST_F(WorkloadTest, EveryMemberEqualsWhatTheSimulatorServed) {
    // Members a layout lacks stay "not collected" after the facade's reset.
    const std::map<std::string, std::vector<std::string>> absent = {
        {"30D", {"RECNO", "TRANSID", "GUITIME", "GUICNT", "DBPROCCNT", "DBPROCTI"}},
        {"40A", {"GUITIME", "GUICNT", "GUINETTIME", "DBPROCCNT", "DBPROCTI"}},
        {"46B", {"DBPROCCNT", "DBPROCTI"}},
        {"46C", {"DBPROCCNT", "DBPROCTI"}},
        {"46D", {}},
    };
    for (int i = 0; i < 7; ++i) {
        const Layout& l = kLayouts[i];
        SCOPED_TRACE(l.release);
        ASSERT_EQ(Control("freeze 20020301120000"), "OK");
        CExtendedRfc rfc;
        Logon(rfc, l.host);
        FmWorkloadReader::Preset(rfc.m_SapwlStatrecReadFileParams);
        FmWorkloadReader reader(rfc, CTime(2002, 3, 1, 11, 50, 0));
        std::vector<FmWorkloadReader::Step> steps;
        // The steps are copied out of the callback, because the comparison happens after the read,
        // when the reader has already freed its tables.
        ASSERT_EQ(Raised([&] { reader.Read([&](const FmWorkloadReader::Step& s) { steps.push_back(s); }); }), "none");
        ASSERT_GT(steps.size(), 100u);
        bool background = false;
        std::string serials;
        for (const auto& s : steps) serials += (serials.empty() ? "" : ",") + std::to_string(SerialOf(s));
        // The serials go out as one list such as "7,8,9", so a single request covers the window.
        // The answers come back separated by '|' and are matched to the steps by position, so the
        // two loops over steps must keep the same order.
        std::string all = Control("statrecord " + InstanceOf(l, i) + " " + serials);
        ASSERT_EQ(all.substr(0, 3), "OK ");
        std::istringstream answers(all.substr(3));
        for (const auto& s : steps) {
            background = background || s.background;
            std::string answer;
            std::getline(answers, answer, '|');
            answer = "OK " + answer;
            std::istringstream in(answer.substr(3));
            std::string table, fields;
            in >> table;
            // The extraction above stops at the blank after the table name, so this text begins
            // with that blank. It is skipped below, or it would become part of the first member's
            // name.
            std::getline(in, fields);
            EXPECT_EQ(table, s.background ? "V2_BTC_STEP_RECORDS" : "V2_NORMAL_RECORDS");
            const RfcMemberInfo* members = s.background ? SapwlStatrecReadFileV2BtcStepRecordsRow::kMembers
                                                        : SapwlStatrecReadFileV2NormalRecordsRow::kMembers;
            int count = s.background ? SapwlStatrecReadFileV2BtcStepRecordsRow::kCount
                                     : SapwlStatrecReadFileV2NormalRecordsRow::kCount;
            std::set<std::string> served;
            std::istringstream items(fields.substr(fields.find_first_not_of(' ')));
            for (std::string item; std::getline(items, item, ';');) {
                // Split at the first '=' only, so a value may itself contain that character.
                // "TCODE=VA01" gives the name TCODE and the value VA01. A ';' always ends the
                // item.
                std::string name = item.substr(0, item.find('=')), value = item.substr(item.find('=') + 1);
                served.insert(name);
                for (int m = 0; m < count; ++m)
                    if (name == members[m].name)
                        EXPECT_TRUE(SameValue(value, S(s.values[static_cast<size_t>(m)])))
                            << name << ": served " << value << ", read " << S(s.values[static_cast<size_t>(m)]);
            }
            // Every numeric member the layout does not serve reads "not collected".
            for (int m = 0; m < count; ++m)
                if (!served.count(members[m].name) && members[m].reset)
                    EXPECT_EQ(S(s.values[static_cast<size_t>(m)]), "-1") << members[m].name;
            // 31I and 45B have no entry in the table, so the lookup uses find and skips them. For
            // 46D the entry is present but empty, which states that none of the listed members is
            // missing there.
            auto it = absent.find(l.release);
            if (it != absent.end())
                for (const auto& name : it->second)
                    EXPECT_FALSE(served.count(name)) << name << " is not in the " << l.release << " layout";
            // Comparing releases as text works because they all consist of two digits and a
            // letter: "30D" and "31I" sort before "40A", and the later ones do not.
            if (std::string(l.release) < "40A") {
                // 30D texts are short: TCODE 4 and REPORT 8 characters.
                for (int m = 0; m < count; ++m) {
                    std::string n = members[m].name;
                    if (n == "TCODE") EXPECT_LE(Trim(S(s.values[static_cast<size_t>(m)])).size(), 4u);
                    if (n == "REPORT") EXPECT_LE(Trim(S(s.values[static_cast<size_t>(m)])).size(), 8u);
                }
            }
        }
        EXPECT_TRUE(background) << "a window of ten minutes holds background steps";
        rfc.Close();
    }
}

// Gives the same window to an extended and a plain facade on one host and compares the request
// objects behind them. The frozen clock matters, since a step added between the two calls would
// make their line counts differ.
TEST_F(WorkloadTest, ExtendedRequestAsksForTwoTablesPlainRequestForAll) {
    ASSERT_EQ(Control("freeze 20020401080000"), "OK");
    CExtendedRfc x;
    CBaseRfc plain;
    Logon(x, "wl46c");
    Logon(plain, "wl46c");
    for (CBaseRfc* rfc : {static_cast<CBaseRfc*>(&x), &plain}) {
        SapwlStatrecReadFileParams& p = rfc->m_SapwlStatrecReadFileParams;
        FmWorkloadReader::Preset(p);
        p.m_READ_START_DATE = "20020401";
        p.m_READ_START_TIME = "074500";
        p.m_READ_END_DATE = "20020401";
        p.m_READ_END_TIME = "080000";
        ASSERT_EQ(Raised([&] { rfc->SapwlStatrecReadFile(); }), "none");
    }
    auto* xr = dynamic_cast<CRfcFunctionModule*>(x.RequestObject("CSapwlStatrecReadFile_46Cx"));
    auto* pr = dynamic_cast<CRfcFunctionModule*>(plain.RequestObject("CSapwlStatrecReadFile_46C"));
    ASSERT_TRUE(xr && pr);
    EXPECT_EQ(x.RequestObject("CSapwlStatrecReadFile_46C"), nullptr) << "the extended facade never creates the base";
    std::vector<std::string> names;
    // The table array has no separate length. It ends with an entry whose name is null, and loops
    // over it depend on that entry. The comparison below also fixes the order of the two tables.
    for (const RFC_TABLE* t = xr->TablesArray(); t->name; ++t) names.push_back(t->name);
    EXPECT_EQ(names, (std::vector<std::string>{"V2_BTC_STEP_RECORDS", "V2_NORMAL_RECORDS"}));
    size_t plain_tables = 0;
    for (const RFC_TABLE* t = pr->TablesArray(); t->name; ++t) ++plain_tables;
    EXPECT_EQ(plain_tables, 13u);
    // Both read the same steps; the plain facade's other tables are there and empty.
    EXPECT_GT(x.SapwlStatrecReadFileV2NormalRecordsCount(), 0u);
    EXPECT_EQ(x.SapwlStatrecReadFileV2NormalRecordsCount(), plain.SapwlStatrecReadFileV2NormalRecordsCount());
    EXPECT_EQ(x.SapwlStatrecReadFileV2BtcStepRecordsCount(), plain.SapwlStatrecReadFileV2BtcStepRecordsCount());
    EXPECT_EQ(plain.SapwlStatrecReadFileNormSubrecordIndexCount(), 0u);
    EXPECT_EQ(x.SapwlStatrecReadFileV1NormalRecordsCount(), 0u);
    EXPECT_EQ(S(x.m_SapwlStatrecReadFileParams.m_RECORDS_READ), S(plain.m_SapwlStatrecReadFileParams.m_RECORDS_READ));
    // The 30D-only members are neither sent nor changed on 46C.
    EXPECT_EQ(S(x.m_SapwlStatrecReadFileParams.m_READ_CONTINUE_OFFSET), "-1");
    // After a release change the accessors do not read the old release's tables.
    x.m_release = "40A";
    EXPECT_EQ(x.SapwlStatrecReadFileV2NormalRecordsCount(), 0u);
    // Setting the release back makes the lines visible again, which shows that the change only
    // redirected the accessors and did not free the request object's tables.
    x.m_release = "46C";
    EXPECT_GT(x.SapwlStatrecReadFileV2NormalRecordsCount(), 0u);
    // The request classes' own accessors read the same tables: the x class's through its base
    // layout's class; a table the x class does not ask for counts 0 lines.
    auto* xt = dynamic_cast<CSapwlStatrecReadFileTables*>(xr);
    auto* pt = dynamic_cast<CSapwlStatrecReadFileTables*>(pr);
    ASSERT_TRUE(xt && pt);
    EXPECT_EQ(xt->V2NormalRecordsCount(), x.SapwlStatrecReadFileV2NormalRecordsCount());
    EXPECT_EQ(pt->V2BtcStepRecordsCount(), plain.SapwlStatrecReadFileV2BtcStepRecordsCount());
    EXPECT_EQ(xt->V2TableRecordsCount(), 0u);
    SapwlStatrecReadFileV2NormalRecordsRow row;
    xt->V2NormalRecordsLine(&row, 1);
    x.SapwlStatrecReadFileV2NormalRecordsLine(1);
    EXPECT_EQ(S(row.m_ROLLKEY), S(x.m_SapwlStatrecReadFileV2NormalRecordsRow.m_ROLLKEY));
    // Freeing empties the extended object's tables.
    x.SapwlStatrecReadFileFreeTables();
    EXPECT_EQ(x.SapwlStatrecReadFileV2NormalRecordsCount(), 0u);
    x.Close();
    plain.Close();
}

// On a release between two supported layouts the facade returns normally without calling. A caller
// therefore cannot tell this from the absence of an exception, only from the empty tables and the
// output members that still read "-1".
TEST_F(WorkloadTest, ReleasesInTheGapsMakeNoCall) {
    for (const char* host : {"wl35a", "wl45c"}) {
        SCOPED_TRACE(host);
        CExtendedRfc rfc;
        Logon(rfc, host);
        // Taken after the logon and directly before the request, so the comparison covers this one
        // call. The whole answer is compared as text, without parsing the number.
        std::string before = Control("calls SAPWL_STATREC_READ_FILE");
        FmWorkloadReader::Preset(rfc.m_SapwlStatrecReadFileParams);
        EXPECT_EQ(Raised([&] { rfc.SapwlStatrecReadFile(); }), "none");
        EXPECT_EQ(Control("calls SAPWL_STATREC_READ_FILE"), before);
        EXPECT_EQ(rfc.SapwlStatrecReadFileV2NormalRecordsCount(), 0u);
        EXPECT_EQ(S(rfc.m_SapwlStatrecReadFileParams.m_CONTINUE_RECORDNO_FORWARD), "-1");
        rfc.Close();
    }
}

// Frozen two seconds before the new year, so that five seconds later day, month and year all have
// to roll over: 23:59:58 plus 5 seconds is 00:00:03 on 1 January 2003.
TEST_F(WorkloadTest, HostClockLocalAndRemoteCollector) {
    ASSERT_EQ(Control("freeze 20021231235958"), "OK");
    CBaseRfc rfc;
    Logon(rfc, "wl46c");
    CTime t;
    ASSERT_EQ(Raised([&] { t = rfc.GetHostClock(); }), "none");
    EXPECT_EQ(Stamp(t), "20021231235958");
    ASSERT_EQ(Control("advance 5"), "OK");
    ASSERT_EQ(Raised([&] { t = rfc.GetHostClock(); }), "none");
    EXPECT_EQ(Stamp(t), "20030101000003") << "FP_LASTCOLLWRT advances with the host's clock";
    // The database host's collector through its destination: its own clock, 7 s behind.
    rfc.m_GetParameterParams.m_LOCAL_REMOTE = "REMOTE";
    rfc.m_GetParameterParams.m_LOGICAL_DESTINATION = "SAPOSCOL_wl46cdb";
    ASSERT_EQ(Raised([&] { rfc.GetParameter(); }), "none");
    // The instance's host stands at 00:00:03, and 7 seconds less is 23:59:56 of the previous year.
    // A value taken from the wrong host would therefore differ even in its year.
    EXPECT_EQ(S(rfc.m_GetParameterParams.m_FP_LASTCOLLWRT), "Tue Dec 31 23:59:56 2002");
    EXPECT_EQ(S(rfc.m_GetParameterParams.m_FP_INTERVAL), "10");
    rfc.m_GetParameterParams.m_LOGICAL_DESTINATION = "NOWHERE";
    // A destination that does not exist must raise. Otherwise the values of the preceding
    // successful call would still be in the record and could be taken for new ones.
    EXPECT_NE(Raised([&] { rfc.GetParameter(); }), "none");
    rfc.Close();
}

// RFC_SYSTEM_INFO in its three layouts: RFCSI is 200 bytes in each; RFCKERNRL comes with 40A and
// RFCHOST2 with 46A; members a layout does not receive keep their value.
TEST_F(WorkloadTest, SystemInfoByLayout) {
    struct Case {
        const char* host;
        const char* release;
        int layout;
        bool kernel, host2, dialog_user_type;
    };
    const Case cases[] = {{"wl30d", "30D", 0, false, false, false}, {"wl31i", "31I", 0, false, false, false},
                          {"wl40a", "40A", 1, true, false, true},   {"wl45b", "45B", 1, true, false, true},
                          {"wl46b", "46B", 2, true, true, true},    {"wl46d", "46D", 2, true, true, true}};
    for (int l = 0; l < 3; ++l) {
        const FmModule& m = FmSystemInfoModule(l);
        const FmParam* rfcsi = nullptr;
        for (const auto& p : m.Importing())
            if (p.name == "RFCSI_EXPORT") rfcsi = &p;
        ASSERT_NE(rfcsi, nullptr);
        EXPECT_EQ(rfcsi->structure->LineLength(), 200u);
        // The structure gains one element per layout, 17, 18 and then 19, while its total length
        // stays the same.
        EXPECT_EQ(rfcsi->structure->Elements().size(), static_cast<size_t>(17 + l));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        CBaseRfc rfc;
        Logon(rfc, c.host);
        // Marker texts that the simulator does not send. After the call a marker still in place
        // means the layout did not receive that member, and a changed one means it did.
        rfc.m_RfcSystemInfoParams.m_RFCKERNRL = "keep";
        rfc.m_RfcSystemInfoParams.m_RFCHOST2 = "keep";
        rfc.m_RfcSystemInfoParams.m_DIALOG_USER_TYPE = "k";
        ASSERT_EQ(Raised([&] { rfc.RfcSystemInfo(); }), "none");
        const RfcSystemInfoParams& p = rfc.m_RfcSystemInfoParams;
        EXPECT_EQ(S(p.m_RFCSAPRL), c.release);
        EXPECT_EQ(S(p.m_RFCHOST), c.host);
        EXPECT_EQ(S(p.m_RFCDBSYS), "ORACLE");
        EXPECT_EQ(S(p.m_RFCPROTO), "011");
        EXPECT_EQ(S(p.m_MAXIMAL_RESOURCES), "6");
        EXPECT_EQ(S(p.m_RFC_LOGIN_COMPLETE), "X");
        EXPECT_EQ(S(p.m_RFCKERNRL), c.kernel ? c.release : "keep");
        EXPECT_EQ(S(p.m_RFCHOST2), c.host2 ? c.host : "keep");
        EXPECT_EQ(S(p.m_DIALOG_USER_TYPE), c.dialog_user_type ? "A" : "k");
        // The class is named after the first release of its layout and not after the system's own:
        // 46B has layout 2 and so uses CRfcSystemInfo_46A.
        std::string name = std::string("CRfcSystemInfo_") + (c.layout == 0 ? "30D" : c.layout == 1 ? "40A" : "46A");
        EXPECT_NE(rfc.RequestObject(name.c_str()), nullptr);
        rfc.Close();
    }
}

// TH_SAPREL: DYNPRO goes out as one blank whatever the caller stored; four tables of 80-character
// lines read line by line; a line that does not exist raises.
TEST_F(WorkloadTest, KernelReleaseAndItsTables) {
    CBaseRfc rfc;
    Logon(rfc, "wl46c");
    rfc.m_ThSapRelParams.m_DYNPRO = "X";
    ASSERT_EQ(Raised([&] { rfc.ThSapRel(); }), "none");
    EXPECT_EQ(S(rfc.m_ThSapRelParams.m_DYNPRO), " ");
    EXPECT_EQ(S(rfc.m_ThSapRelParams.m_KERN_REL), "46C");
    EXPECT_EQ(S(rfc.m_ThSapRelParams.m_KERN_PATCHLEVEL), "1145");
    EXPECT_EQ(rfc.ThSapRelPatchcommentCount(), 2u);
    EXPECT_EQ(rfc.ThSapRelSuppOpSysCount(), 3u);
    // The facade has a single m_ThlinesRow for the line reads of these tables, so each read
    // overwrites the previous line. The value has to be checked or copied before the next read.
    rfc.ThSapRelSuppOpSysLine(2);
    EXPECT_EQ(S(rfc.m_ThlinesRow.m_THLINE), "AIX");
    rfc.ThSapRelPatchcommentLine(2);
    EXPECT_EQ(S(rfc.m_ThlinesRow.m_THLINE), "statistics records of background steps");
    EXPECT_NE(Raised([&] { rfc.ThSapRelSuppOpSysLine(4); }), "none");
    auto* r = dynamic_cast<CRfcFunctionModule*>(rfc.RequestObject("CThSapRel_30D"));
    ASSERT_NE(r, nullptr);
    for (const RFC_TABLE* t = r->TablesArray(); t->name; ++t) EXPECT_EQ(t->leng, 80u) << t->name;
    // The request class reads each table under its own accessors too.
    auto* tables = dynamic_cast<CThSapRelTables*>(r);
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->PatchcommentCount(), 2u);
    EXPECT_EQ(tables->SuppOpSysCount(), 3u);
    EXPECT_EQ(tables->SuppDbSapCount(), rfc.ThSapRelSuppDbSapCount());
    EXPECT_EQ(tables->SuppDbVendorCount(), rfc.ThSapRelSuppDbVendorCount());
    ThlinesRow line;
    tables->SuppOpSysLine(&line, 2);
    EXPECT_EQ(S(line.m_THLINE), "AIX");
    tables->PatchcommentLine(&line, 2);
    EXPECT_EQ(S(line.m_THLINE), "statistics records of background steps");
    rfc.ThSapRelFreeTables();
    EXPECT_EQ(rfc.ThSapRelSuppOpSysCount(), 0u);
    rfc.Close();
}

// The operating-system collector's summaries and item tables, by release and destination.
TEST_F(WorkloadTest, CollectorSummariesAndItems) {
    struct Case {
        const char* host;
        const char* cpu_class;
        bool idle_true;   // 45B layout of CPU_ALL
        bool priv_pages;  // 40A layout of TOP_SINGLE
    };
    const Case cases[] = {{"wl30d", "CGetCpuAll_30D", false, false},
                          {"wl40a", "CGetCpuAll_30D", false, true},
                          {"wl45b", "CGetCpuAll_45B", true, true},
                          {"wl46d", "CGetCpuAll_45B", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        CBaseRfc rfc;
        Logon(rfc, c.host);
        rfc.GetCpuAllLine(); // before any call: nothing happens
        EXPECT_EQ(S(rfc.m_GetCpuAllRow.m_NBR_CPU), "-1");
        rfc.m_GetCpuAllParams.m_LOCAL_REMOTE = "LOCAL";
        rfc.m_GetCpuAllParams.m_LOGICAL_DESTINATION = "";
        ASSERT_EQ(Raised([&] { rfc.GetCpuAll(); }), "none");
        ASSERT_EQ(Raised([&] { rfc.GetCpuAllLine(); }), "none");
        EXPECT_NE(rfc.RequestObject(c.cpu_class), nullptr);
        EXPECT_EQ(S(rfc.m_GetCpuAllRow.m_NBR_CPU), "4");
        EXPECT_EQ(S(rfc.m_GetCpuAllParams.m_F_CPU_ALL_READ), "YES");
        EXPECT_EQ(S(rfc.m_GetCpuAllRow.m_IDLE_TRUE) != "-1", c.idle_true);
        // A separate row, still in its initial state, so the value checked below can only come
        // from the request class and not from the facade's earlier read.
        GetCpuAllRow single;
        auto* cpu = dynamic_cast<CGetCpuAllTables*>(rfc.RequestObject(c.cpu_class));
        ASSERT_NE(cpu, nullptr);
        cpu->GetLine(&single); // the single-line layout reads line 1
        EXPECT_EQ(S(single.m_NBR_CPU), "4");
        rfc.m_GetMemAllParams.m_LOCAL_REMOTE = "LOCAL";
        ASSERT_EQ(Raised([&] { rfc.GetMemAll(); }), "none");
        ASSERT_EQ(Raised([&] { rfc.GetMemAllLine(); }), "none");
        EXPECT_EQ(S(rfc.m_GetMemAllRow.m_PHYS_MEM), "4194304");
        rfc.m_GetTopSingleParams.m_LOCAL_REMOTE = "LOCAL";
        ASSERT_EQ(Raised([&] { rfc.GetTopSingle(); }), "none");
        EXPECT_EQ(rfc.GetTopSingleLineCount(), 10u);
        for (unsigned line = 1; line <= rfc.GetTopSingleLineCount(); ++line) rfc.GetTopSingleGetLine(line);
        EXPECT_EQ(S(rfc.m_GetTopSingleRow.m_PRIV_PAGES) != "-1", c.priv_pages);
        EXPECT_EQ(S(rfc.m_GetTopSingleRow.m_SERIALNR), "9");
        rfc.m_GetFsysSingleParams.m_LOCAL_REMOTE = "LOCAL";
        ASSERT_EQ(Raised([&] { rfc.GetFsysSingle(); }), "none");
        EXPECT_EQ(rfc.GetFsysSingleLineCount(), 5u);
        rfc.GetFsysSingleGetLine(1);
        EXPECT_EQ(S(rfc.m_GetFsysSingleRow.m_FSYSNAME), "/");
        rfc.Close();
    }
    // A dedicated database host through its collector destination: its own clock; the paging
    // and storage summaries (database system YEK) answer the same way; the reserve never arrives.
    ASSERT_EQ(Control("freeze 20020502101010"), "OK");
    CBaseRfc rfc;
    Logon(rfc, "wl46c");
    rfc.m_GetZuhSpagAllParams.m_LOCAL_REMOTE = "REMOTE";
    rfc.m_GetZuhSpagAllParams.m_LOGICAL_DESTINATION = "SAPOSCOL_wl46cdb";
    ASSERT_EQ(Raised([&] { rfc.GetZuhSpagAll(); }), "none");
    ASSERT_EQ(Raised([&] { rfc.GetZuhSpagAllLine(); }), "none");
    // The day of the month is padded with a blank to two places, hence the two blanks in "May  2".
    // Code that splits this text at single blanks would get an extra empty part.
    EXPECT_EQ(S(rfc.m_GetZuhSpagAllParams.m_LASTCOLLWRT), "Thu May  2 10:10:00 2002");
    EXPECT_EQ(S(rfc.m_GetZuhSpagAllParams.m_OP_SYSTEM), "Linux wl46cdb");
    EXPECT_NE(S(rfc.m_GetZuhSpagAllRow.m_PG_IN_BNUM), "-1");
    rfc.m_GetZuhStorAllParams.m_LOCAL_REMOTE = "REMOTE";
    rfc.m_GetZuhStorAllParams.m_LOGICAL_DESTINATION = "SAPOSCOL_wl46cdb";
    ASSERT_EQ(Raised([&] { rfc.GetZuhStorAll(); }), "none");
    ASSERT_EQ(Raised([&] { rfc.GetZuhStorAllLine(); }), "none");
    EXPECT_NE(S(rfc.m_GetZuhStorAllRow.m_X_FRM_AVAL), "-1");
    rfc.m_GetCpuAllParams.m_LOCAL_REMOTE = "REMOTE";
    rfc.m_GetCpuAllParams.m_LOGICAL_DESTINATION = "SAPOSCOL_nowhere";
    // The earlier calls for CPU data on other hosts succeeded with a local destination, so this
    // shows that the failure comes from the unknown destination.
    EXPECT_NE(Raised([&] { rfc.GetCpuAll(); }), "none");
    rfc.Close();
}

// The server list and the work processes of an instance, by layout.
TEST_F(WorkloadTest, ServerListAndWorkProcesses) {
    struct Case {
        const char* host;
        const char* instance;
        const char* address;
        // The longest WP_REPORT the layout can deliver: 8 characters on 30D and 40 from 40A. The
        // two flags after it say whether WP_SEMSTAT and WP_INDEX arrive or keep their "-1".
        unsigned report_max;
        bool semstat, index;
    };
    const Case cases[] = {{"wl30d", "wl30d_W00_00", "7F00020A", 8, false, false},
                          {"wl40a", "wl40a_W02_00", "7F00020C", 40, true, false},
                          {"wl46d", "wl46d_W06_00", "7F000210", 40, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        CBaseRfc rfc;
        Logon(rfc, c.host);
        EXPECT_EQ(rfc.ThServerListLineCount(), 0u);
        ASSERT_EQ(Raised([&] { rfc.ThServerList(); }), "none");
        EXPECT_EQ(S(rfc.m_ThServerListParams.m_SERVICES), "255");
        ASSERT_EQ(rfc.ThServerListLineCount(), 1u);
        rfc.ThServerListGetLine(1);
        EXPECT_EQ(S(rfc.m_ThServerListRow.m_NAME), c.instance);
        EXPECT_EQ(S(rfc.m_ThServerListRow.m_HOST), c.host);
        EXPECT_EQ(S(rfc.m_ThServerListRow.m_MSGTYPES), "Dialog Update Enqueue Backg. Spool Upd2");
        EXPECT_EQ(S(rfc.m_ThServerListRow.m_HOSTADR), c.address);
        EXPECT_EQ(S(rfc.m_ThServerListRow.m_SERVNO), "0C80");
        // The one-table layout's own accessors.
        auto* list = dynamic_cast<CThServerListTables*>(
            rfc.RequestObject(std::string(c.host) == "wl30d" ? "CThServerList_30D" : "CThServerList_40A"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->LineCount(), 1u);
        ThServerListRow server;
        list->GetLine(&server, 1);
        EXPECT_EQ(S(server.m_NAME), c.instance);
        rfc.m_ThWpInfoParams.m_SRVNAME = "";
        rfc.m_ThWpInfoParams.m_WITH_CPU = "01";
        ASSERT_EQ(Raised([&] { rfc.ThWpInfo(); }), "none");
        ASSERT_EQ(rfc.ThWpInfoLineCount(), 10u);
        // Collected as a set because several of the ten work processes share a type. The check
        // after the loop then asks for the five kinds, whatever their order or number.
        std::set<std::string> types;
        for (unsigned line = 1; line <= rfc.ThWpInfoLineCount(); ++line) {
            rfc.ThWpInfoGetLine(line);
            const ThWpInfoRow& r = rfc.m_ThWpInfoRow;
            types.insert(S(r.m_WP_TYP));
            EXPECT_LE(Trim(S(r.m_WP_REPORT)).size(), c.report_max);
            EXPECT_EQ(S(r.m_WP_SEMSTAT) != "-1", c.semstat);
            EXPECT_EQ(S(r.m_WP_INDEX) != "-1", c.index);
            EXPECT_EQ(S(r.m_WP_SERVER), c.instance);
        }
        EXPECT_EQ(types, (std::set<std::string>{"DIA", "UPD", "ENQ", "BTC", "SPO"}));
        rfc.Close();
    }
}

// Profile parameters (substituted and not) and the request queues; calls with the handle alone.
TEST_F(WorkloadTest, ProfileParametersAndRequestQueues) {
    CBaseRfc rfc;
    Logon(rfc, "wl46c");
    EXPECT_EQ(rfc.PflGetServerParamValuesSubstSrvParamTblCount(), 0u);
    ASSERT_EQ(Raised([&] { rfc.PflGetServerParamValues(); }), "none");
    ASSERT_EQ(rfc.PflGetServerParamValuesSubstSrvParamTblCount(), 10u);
    ASSERT_EQ(rfc.PflGetServerParamValuesUsubstSrvParamTblCount(), 10u);
    // Keyed by parameter name, so the comparisons do not depend on the order of the lines. The two
    // tables fill separate rows, which allows both to be read within one turn of the loop.
    std::map<std::string, std::string> subst, raw;
    for (unsigned line = 1; line <= rfc.PflGetServerParamValuesSubstSrvParamTblCount(); ++line) {
        rfc.PflGetServerParamValuesSubstSrvParamTblLine(line);
        subst[S(rfc.m_PflGetServerParamValuesSubstSrvParamTblRow.m_PARAM_NAME)] =
            S(rfc.m_PflGetServerParamValuesSubstSrvParamTblRow.m_USER_VALUE);
        rfc.PflGetServerParamValuesUsubstSrvParamTblLine(line);
        raw[S(rfc.m_PflGetServerParamValuesUsubstSrvParamTblRow.m_PARAM_NAME)] =
            S(rfc.m_PflGetServerParamValuesUsubstSrvParamTblRow.m_USER_VALUE);
    }
    EXPECT_EQ(subst["SAPSYSTEMNAME"], "W05");
    EXPECT_EQ(subst["SAPDBHOST"], "wl46cdb");
    EXPECT_EQ(subst["stat/file"], "/usr/sap/W05/D00/data/stat");
    // The unsubstituted table keeps the reference. Together with the substituted value above, it
    // shows that $(DIR_DATA) stands for /usr/sap/W05/D00/data on this instance.
    EXPECT_EQ(raw["stat/file"], "$(DIR_DATA)/stat");
    EXPECT_EQ(S(rfc.m_PflGetServerParamValuesSubstSrvParamTblRow.m_STATUS), "1") << "SAPDBHOST differs from its default";
    ASSERT_EQ(Raised([&] { rfc.ThRequestQueue(); }), "none");
    ASSERT_EQ(rfc.ThRequestQueueLineCount(), 6u);
    rfc.ThRequestQueueGetLine(1);
    EXPECT_EQ(S(rfc.m_ThlinesRow.m_THLINE).substr(0, 3), "DIA");
    rfc.Close();
}

// The database system and release, for each of the three database systems.
TEST_F(WorkloadTest, DatabaseSystemAndRelease) {
    struct Case {
        const char* host;
        const char* dbsystem;
        const char* release;
    };
    // Two of the hosts, wl35a and wl45c, run the releases for which the workload read makes no
    // call. The database request does answer there, so a gap belongs to a single request and not
    // to the whole system.
    const Case cases[] = {{"wl46c", "ORA", "8.1.7"}, {"wl35a", "YEK", "V4R5M0"}, {"wl45c", "QXJ", "7.1"}};
    for (const auto& c : cases) {
        CBaseRfc rfc;
        Logon(rfc, c.host);
        ASSERT_EQ(Raised([&] { rfc.DbDbsysRelease(); }), "none");
        EXPECT_EQ(S(rfc.m_DbDbsysReleaseParams.m_DBSYSTEM), c.dbsystem) << c.host;
        EXPECT_EQ(S(rfc.m_DbDbsysReleaseParams.m_RELEASE), c.release) << c.host;
        rfc.Close();
    }
}

} // namespace


}  // namespace workload_test
