// The simulator's own parts: the landscape file, the fault table and the shaping of replies by
// the release interface of a function module.
#include "sapsim/FaultTable.h"
#include "sapsim/FunctionRegistry.h"
#include "sapsim/Landscape.h"
#include "sapsim/Rng.h"

#include <gtest/gtest.h>

#include <string>

namespace sapsim_test {

namespace {

// Two tests parse this text: one reads the values back, the other takes its system, instance and
// host from it. It mixes a trailing comment, indentation, a lowercase user name and a password
// with blanks, so an edit here can remove a case as well as a value.
const char kGood[] =
    "seed 9\n"
    "system QAS   # comment\n"
    "  release 46C\n  client 100\n  user 100 qel pa ss word\n"
    "  host app 127.0.0.2\n  host db 127.1.2.3\n  instance app 00\n  dbhost db\n"
    "  destination SAPOSCOL_db db\n  clock app -30\n"
    "fault * RFC_PING slow 100 times 2\n";

TEST(LandscapeTest, ReadsAGoodFile) {
    sapsim::Landscape l;
    std::string error;
    ASSERT_TRUE(l.Parse(kGood, error)) << error;
    EXPECT_EQ(l.seed, 9u);
    ASSERT_EQ(l.systems.size(), 1u);
    const auto& s = l.systems[0];
    EXPECT_EQ(s.sid, "QAS");
    // The instance name is put together from host, system and number: app, QAS and 00 give
    // app_QAS_00. The fault table is asked with names of this same form.
    EXPECT_EQ(s.instances[0].name, "app_QAS_00");
    // The file writes qel and the lookup asks for QEL, so the case of the name must not matter.
    // The assertion ends the test before the next line would follow a null pointer.
    ASSERT_NE(s.FindUser("100", "QEL"), nullptr);
    EXPECT_EQ(s.FindUser("100", "QEL")->password, "pa ss word");
    // dbhost names db while the only instance runs on app, which is what makes the database host
    // dedicated.
    EXPECT_TRUE(s.DbHostIsDedicated());
    EXPECT_EQ(s.FindHost("app")->clock_skew, -30);
    EXPECT_EQ(s.FindHost("127.1.2.3")->name, "db");
    ASSERT_EQ(l.faults.size(), 1u);
    EXPECT_EQ(l.faults[0].argument, "100");
    EXPECT_EQ(l.faults[0].times, 2);
}

TEST(LandscapeTest, RejectsBadFilesWithTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"system QAS\nclient 100\nhost a 10.0.0.1\n", "line 3: host address 10.0.0.1 is not in 127.0.0.0/8"},
        {"system QAS\nclient 100\nhost a 127.0.0.256\n", "line 3: host address 127.0.0.256 is not in 127.0.0.0/8"},
        {"release 46C\n", "line 1: 'release' before the first system line"},
        {"system QAS\nrelease 4.6C\n", "line 2: release needs a text such as 46C"},
        {"system QAS\nclient 100\ninstance nohost 00\n", "line 3: instance on unknown host nohost"},
        {"system QAS\nclient 100\nhost a 127.0.0.2\ninstance a 0\n", "line 4: instance needs a host and a two-digit number"},
        {"system QAS\nfrobnicate\n", "line 2: unknown keyword frobnicate"},
        {"system QAS\nclient 100\nhost a 127.0.0.2\n", "system QAS has no instance"},
        {"", "no system defined"},
    };
    // The whole message is compared, so rewording an error breaks its case. An error tied to one
    // line carries that line's number; a missing instance or system shows only once the whole text
    // is read, and has none.
    for (const auto& c : cases) {
        sapsim::Landscape l;
        std::string error;
        EXPECT_FALSE(l.Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(FaultTableTest, MatchesAndCountsDown) {
    sapsim::FaultTable t;
    // Both entries match the first call, and the one added first wins. Its count of 1 is then used
    // up, so the same call made again falls through to slow.
    t.Add({"*", "RFC_PING", "drop", "", 1});
    t.Add({"app_QAS_00", "*", "slow", "5", -1});
    sapsim::SimFault f;
    ASSERT_TRUE(t.Take("app_QAS_00", "RFC_PING", f));
    EXPECT_EQ(f.kind, "drop");
    ASSERT_TRUE(t.Take("app_QAS_00", "RFC_PING", f));
    EXPECT_EQ(f.kind, "slow") << "the one-time fault is gone";
    EXPECT_FALSE(t.Take("app_QAS_00", "LOGON", f)) << "'*' does not cover the logon";
    EXPECT_FALSE(t.Take("other_QAS_01", "RFC_PING", f));
    t.Clear();
    // The '*' entry of app_QAS_00 covers a function such as X, so it is Clear that has to make
    // this false.
    EXPECT_FALSE(t.Take("app_QAS_00", "X", f));
}

TEST(FunctionRegistryTest, RepliesAreShapedByTheReleaseInterface) {
    sapsim::Landscape l;
    std::string error;
    ASSERT_TRUE(l.Parse(kGood, error));
    sapsim::FunctionRegistry r;
    sapsim::ReleaseInterface old{"30D", "45B", {}, {"A"}, {{"S", {"X"}}}, {{"T", {"C1"}}}};
    sapsim::ReleaseInterface now{"46A", "46D", {}, {"A", "B"}, {{"S", {"X", "Y"}}}, {{"T", {"C1", "C2"}}}};
    // The handler sets everything the newer layout knows and never looks at the release; Reply
    // cuts the result down. The row names C2 before C1, so cells have to be placed by name and not
    // by position.
    r.Add({"Z_TEST", {old, now}, [](sapsim::CallContext& c) {
               c.Set("A", "1");
               c.Set("B", "2");
               c.SetStructure("S", {{"X", "x"}, {"Y", "y"}});
               c.AddRow("T", {{"C2", "b"}, {"C1", "a"}});
           }});
    const auto* fm = r.Find("Z_TEST");
    ASSERT_NE(fm, nullptr);
    // Addresses are compared, because InterfaceFor returns a pointer into the module's own list.
    // It gives null for a release between the ranges: 45C lies after 45B and before 46A.
    EXPECT_EQ(r.InterfaceFor(*fm, "46C"), &fm->interfaces[1]);
    EXPECT_EQ(r.InterfaceFor(*fm, "40B"), &fm->interfaces[0]);
    EXPECT_EQ(r.InterfaceFor(*fm, "45C"), nullptr) << "no layout for this release";
    qelrfc::CallRequest request;
    request.function = "Z_TEST";
    const auto& s = l.systems[0];
    sapsim::CallContext c(l, s, s.instances[0], s.hosts[0], request, 1);
    // One run of the handler serves both replies, so Reply must leave the values in the context.
    fm->handler(c);
    auto reply46 = c.Reply(fm->interfaces[1]);
    auto reply40 = c.Reply(fm->interfaces[0]);
    // A, B and the structure S count as parameters, while the table is kept apart. In the old
    // layout B drops out, which moves S to index 1.
    EXPECT_EQ(reply46.params.size(), 3u);
    ASSERT_EQ(reply40.params.size(), 2u) << "B is not in the old layout";
    EXPECT_EQ(reply40.params[1].value.fields.size(), 1u) << "nor is element Y";
    EXPECT_EQ(reply46.tables[0].rows[0], (std::vector<std::string>{"a", "b"})) << "cells go to their columns";
    EXPECT_EQ(reply40.tables[0].rows[0], (std::vector<std::string>{"a"}));
    // Raising after values were set still turns the reply into an exception.
    c.Raise("NO_DATA");
    EXPECT_EQ(c.Reply(fm->interfaces[1]).status, qelrfc::kStatusException);
}

TEST(RngTest, SameSeedSameNumbers) {
    sapsim::Rng a(42, "app_QAS_00/RFC_PING/1"), b(42, "app_QAS_00/RFC_PING/1"), c(42, "app_QAS_00/RFC_PING/2");
    // Two different streams may agree on a single draw, so one difference in ten is enough; a and
    // b have to agree on each.
    bool differs = false;
    for (int i = 0; i < 10; ++i) {
        auto x = a.Range(1, 1000), y = b.Range(1, 1000), z = c.Range(1, 1000);
        EXPECT_EQ(x, y);
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 1000);
        differs |= x != z;
    }
    EXPECT_TRUE(differs);
}

TEST(FunctionRegistryTest, DefaultModules) {
    const auto& r = sapsim::FunctionRegistry::Default();
    for (const char* name : {"RFC_PING", "RFC_GET_SAP_SYSTEM_PARAMETERS"})
        for (const char* release : {"30D", "46D"}) {
            const auto* fm = r.Find(name);
            ASSERT_NE(fm, nullptr) << name;
            EXPECT_NE(r.InterfaceFor(*fm, release), nullptr) << name << " " << release;
        }
}

// A call must fit the release's interface: parameters and tables it names, columns (the line
// layout) exactly as the interface has them.
TEST(SapSimInterface, CallsOutsideTheInterfaceAreErrors) {
    const auto& registry = sapsim::FunctionRegistry::Default();
    const sapsim::FunctionModule* m = registry.Find("SAPWL_STATREC_READ_FILE");
    ASSERT_NE(m, nullptr);
    const sapsim::ReleaseInterface* i46c = registry.InterfaceFor(*m, "46C");
    const sapsim::ReleaseInterface* i30d = registry.InterfaceFor(*m, "30D");
    ASSERT_TRUE(i46c && i30d);
    EXPECT_EQ(registry.InterfaceFor(*m, "45C"), nullptr) << "no layout between 45B and 46A";
    EXPECT_EQ(registry.InterfaceFor(*m, "47A"), nullptr);
    const sapsim::TableInterface* normal = nullptr;
    for (const auto& t : i46c->tables)
        if (t.name == "V2_NORMAL_RECORDS") normal = &t;
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->columns.size(), 91u);

    struct Case {
        const char* what;
        const sapsim::ReleaseInterface* iface;
        std::vector<std::string> params;
        std::vector<std::string> columns; // of V2_NORMAL_RECORDS; empty: no table
        bool fits;
    };
    // Drops the last of the 91 columns: a line that is only the beginning of the right layout does
    // not fit.
    std::vector<std::string> shorter(normal->columns.begin(), normal->columns.end() - 1);
    const Case cases[] = {
        {"46C call", i46c, {"READ_CONTINUE_RECORDNO", "READ_START_DATE"}, normal->columns, true},
        {"30D parameter on 46C", i46c, {"READ_START_OFFSET"}, {}, false},
        {"40A parameter on 30D", i30d, {"READ_FORWARD"}, {}, false},
        {"unknown parameter", i46c, {"NO_SUCH"}, {}, false},
        {"line too short", i46c, {}, shorter, false},
        {"46C line on 30D", i30d, {}, normal->columns, false},
    };
    for (const auto& c : cases) {
        qelrfc::CallRequest r;
        r.function = "SAPWL_STATREC_READ_FILE";
        for (const auto& p : c.params) r.params.push_back({p, {}});
        if (!c.columns.empty()) {
            qelrfc::WireTable t;
            t.name = "V2_NORMAL_RECORDS";
            t.columns = c.columns;
            r.tables.push_back(t);
        }
        // An empty result from CheckAgainstInterface means that the call fits.
        EXPECT_EQ(sapsim::CheckAgainstInterface(r, *c.iface).empty(), c.fits) << c.what;
    }
    qelrfc::CallRequest unknown_table;
    unknown_table.function = "SAPWL_STATREC_READ_FILE";
    unknown_table.tables.push_back({"V1_NORMAL_RECORDS", {}, {}});
    EXPECT_FALSE(sapsim::CheckAgainstInterface(unknown_table, *i46c).empty());
    EXPECT_EQ(registry.Find("NO_SUCH_MODULE"), nullptr);
}

} // namespace


}  // namespace sapsim_test
