// Engine rules one at a time: classification, sharing out, rounding, profile completion, damaged
// and missing files, the stop flag, and run counters.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <future>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CInfoReport.h"
#include "FieldCodec.h"
#include "CInstanceReducer.h"
#include "CModule.h"
#include "CModuleLookUp.h"
#include "CTransaction.h"
#include "CReductionEngine.h"
#include "CReductionError.h"
#include "CSapUser.h"
#include "CSessionFile.h"
#include "SessionWriter.h"
#include "TestDoubles.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine_test {

using namespace qel::reduction;
using namespace redtest;

namespace {

struct ClassifyCase {
  const char* name;
  const char* tcode;
  const char* program;
  unsigned value;
  const char* current;
  const char* module;
  int cls;
};

const ClassifyCase kClassify[] = {
    {"known code", "VA01", "SAPMV45A", 0, "OT", "SD", 0},
    {"code wins over program", "VA01", "SAPMM06E", 0, "OT", "SD", 0},
    {"unknown code falls back to program", "NOSUCHCODE", "SAPMM06E", 0, "OT", "MM", 0},
    {"unknown code and program", "NOSUCHCODE", "NOSUCHPROG", 0, "FI", "OT", 0},
    {"unknown code, empty program", "NOSUCHCODE", "", 0, "FI", "OT", 0},
    {"no code: program", "", "RSPARAM", 0, "SD", "BC", 0},
    {"nothing", "", "", 0, "SD", "OT", 0},
    {"nothing, value 5001", "", "", 5001, "SD", "OT", 2},
    {"value exactly 5000", "VA01", "", 5000, "OT", "SD", 0},
    {"value 5001", "VA01", "", 5001, "OT", "SD", 2},
    {"CA takes the current module", "CL01", "", 0, "MM", "MM", 0},
    {"CA program too", "", "SAPLCLFM", 0, "PP", "PP", 0},
    {"SE38 looks up the program", "SE38", "RSPARAM", 0, "OT", "BC", 2},
    {"SE38 with a Z program", "SE38", "ZREPORT01", 0, "SD", "OT", 1},
    {"SA38 never hits the code table", "SA38", "", 0, "SD", "OT", 2},
    {"SART", "SART", "SAPMV45A", 0, "OT", "SD", 2},
    {"GR55 is class 2", "GR55", "", 0, "OT", "FI", 2},
    {"Y code", "YFI01", "SAPMF05A", 0, "OT", "FI", 1},
    {"Z program first letter", "", "ZPROG", 0, "OT", "OT", 1},
    {"Y at fifth place of SAPM", "", "SAPMYTEST", 0, "OT", "OT", 1},
    {"SAPM with four letters only", "", "SAPM", 0, "OT", "OT", 0},
    {"lower case is not normalised here", "va01", "", 0, "OT", "OT", 0},
};

class ClassifyTest : public ::testing::TestWithParam<ClassifyCase> {};

std::string CaseName(const ::testing::TestParamInfo<ClassifyCase>& info) {
  std::string n;
  for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
}

std::string SmallSession(const std::string& tag, std::int64_t records = 3) {
  std::string dir = MakeTempDir(tag);
  redtest::Session s;
  s.start = Utc(2026, 12, 10, 10, 0, 0);
  s.stop = Utc(2026, 12, 10, 11, 0, 0);
  s.hosts = {"h1"};
  s.instances = {{"i1", "h1", s.start, s.stop, records}};
  s.dedicated = 0;
  WriteControlFiles(dir, s);
  Bytes recs;
  for (std::int64_t i = 0; i < records; ++i) {
    StatRecord r;
    r.user = "U" + std::to_string(i);
    r.startDate = r.endDate = "20261210";
    r.startTime = "101000";
    r.endTime = "101001";
    r.tcode = "VA01";
    r.cpu = 10;
    Bytes b = StatBytes(r);
    recs.insert(recs.end(), b.begin(), b.end());
  }
  WriteFile(dir + "i1.rec", recs);
  return dir;
}

std::string Failure(const std::function<void()>& f) {
  try {
    f();
  } catch (const CReductionError& e) {
    return e.what();
  }
  return "(no failure)";
}

// info.txt as text, whatever the platform's line ends.
std::string InfoText(const std::string& dir) {
  std::string report;
  for (unsigned char ch : ReadFile(dir + "info.txt"))
    if (ch != '\r') report += static_cast<char>(ch);
  return report;
}

// An engine that has read the session's control files and reduced it.
struct Reduced {
  explicit Reduced(const std::string& dir) {
    engine.SetDirectory(dir);
    engine.ReadControlFiles();
    engine.Reduce();
  }
  RecordingHost host;
  MapProfile profile;
  CReductionEngine engine{host, profile, nullptr};
};

// A whole run over the session directory: the failure it ends with, or "(no failure)".
std::string RunFailure(const std::string& dir) {
  RecordingHost host;
  MapProfile profile;
  CReductionEngine engine(host, profile, nullptr);
  return Failure([&] {
    engine.SetDirectory(dir);
    engine.ReadControlFiles();
    engine.Reduce();
  });
}

// The text with "{dir}" replaced by the session directory.
std::string WithDir(std::string text, const std::string& dir) {
  const std::size_t at = text.find("{dir}");
  if (at != std::string::npos) text.replace(at, 5, dir);
  return text;
}

// Patches one field of a control file in place.
void Patch(const std::string& path, std::size_t offset, std::uint64_t value, std::size_t width) {
  Bytes b = ReadFile(path);
  Put(b, offset, value, width);
  WriteFile(path, b);
}

void PrependBytes(const std::string& path, Bytes b) {
  Bytes old = ReadFile(path);
  b.insert(b.end(), old.begin(), old.end());
  WriteFile(path, b);
}

// The session's database on a host of its own, with its one database record.
void MakeDedicated(const std::string& dir) {
  Bytes s = ReadFile(dir + "system.col");
  Put(s, 60, 1, 4);
  Put(s, 104, 1, 4);
  WriteFile(dir + "system.col", s);
  Bytes db(170, 0);
  PutText(db, 0, "SAPOSCOL_db1", 32);
  WriteFile(dir + "database.col", db);
}

std::uint64_t StaRecords(const std::string& dir) {
  Bytes sta = ReadFile(dir + "i1.sta");
  std::uint64_t n = 0;
  for (std::size_t i = 0; i + 3156 <= sta.size(); i += 3156) n += Get(sta, i + 3140, 8);
  return n;
}

}  // namespace

TEST_P(ClassifyTest, ModuleClassAndCurrentModule) {
  const ClassifyCase& c = GetParam();
  CModuleLookUp lookUp;
  std::string module = "stale", current = c.current;
  EXPECT_EQ(lookUp.Classify(c.tcode, c.program, c.value, module, current), c.cls);
  EXPECT_EQ(module, c.module);
  EXPECT_EQ(current, c.module);
}
INSTANTIATE_TEST_SUITE_P(Cases, ClassifyTest, ::testing::ValuesIn(kClassify), CaseName);

TEST(LookUp, MissLeavesModuleUntouchedAndHitCopies) {
  CModuleLookUp lookUp;
  std::string module = "keep";
  EXPECT_EQ(lookUp.LookUpTransaction("NOSUCHCODE", module), 0);
  EXPECT_EQ(lookUp.LookUpProgram("", module), 0);
  EXPECT_EQ(module, "keep");
  EXPECT_EQ(lookUp.LookUpTransaction("ME21", module), 1);
  EXPECT_EQ(module, "MM");
  EXPECT_EQ(lookUp.LookUpProgram("SAPMF05A", module), 1);
  EXPECT_EQ(module, "FI");
  EXPECT_EQ(lookUp.LookUpTransaction("VA01 ", module), 0);  // no trimming here
}

TEST(Classes, AreDynamicallyCreatableObjects) {
  const CRuntimeClass* classes[] = {RUNTIME_CLASS(CModuleLookUp), RUNTIME_CLASS(CSapUser), RUNTIME_CLASS(CModule),
                                    RUNTIME_CLASS(CTransaction)};
  for (const CRuntimeClass* c : classes) {
    CObject* object = const_cast<CRuntimeClass*>(c)->CreateObject();
    ASSERT_NE(object, nullptr) << c->m_lpszClassName;
    EXPECT_TRUE(object->IsKindOf(c));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObject)));
    delete object;
  }
}

TEST(ShareOut, RatiosAndFallbacks) {
  struct Case {
    std::int64_t seconds, c, d;
    std::uint32_t a;
    std::uint64_t b;
    std::uint32_t wantA;
    std::uint64_t wantB;
  } cases[] = {
      {60, 240000000, 0, 1000, 400, 250, 100},       // by the response time
      {-60, 240000000, 0, 1000, 400, 250, 100},      // negative seconds count as positive
      {0, 4000000, 0, 1000, 400, 250, 100},          // 0 s counts as one second
      {60, 30000000, 120000000, 1000, 400, 500, 200}, // longer than C: by the span
      {60, 0, 30000000, 1000, 400, 0, 0},            // longer than both: nothing
      {60, -5, 0, 1000, 400, 0, 0},                  // no positive divisor
      {1, 3000000, 0, 0xFFFFFFFFu, 10, 1431655765u, 3},
      {1, 2000000, 0, 1, 3ull * 0x7FFFFFFF, 0, 3221225470ull},  // the six times' sum is 64-bit
  };
  for (const Case& c : cases) {
    std::uint32_t a = 7;
    std::uint64_t b = 7;
    CReductionEngine::ShareOut(c.seconds, c.c, c.d, c.a, c.b, a, b);
    EXPECT_EQ(a, c.wantA) << c.seconds << " " << c.c << " " << c.d;
    EXPECT_EQ(b, c.wantB) << c.seconds << " " << c.c << " " << c.d;
  }
}

// On the clock of UTC and of a half-hour zone (the Collector's), whatever the machine's zone.
TEST(RoundUpToMinutes, Examples) {
  TIME_ZONE_INFORMATION kolkata{};
  kolkata.Bias = -330;
  for (const CLocalTime& clock : {CLocalTime(), CLocalTime(kolkata)}) {
    const std::int64_t base = Utc(2026, 12, 10, 10, 0, 0) - (clock.ToWall(0) - 0);
    struct Case {
      int min, sec, wantMin;
    } cases[] = {{5, 0, 5}, {5, 30, 10}, {7, 30, 10}, {0, 0, 0}, {59, 59, 60}, {4, 1, 5}, {55, 1, 60}};
    for (const Case& c : cases)
      EXPECT_EQ(clock.RoundUpToMinutes(base + c.min * 60 + c.sec, 5), base + c.wantMin * 60) << c.min << ":" << c.sec;
  }
}

TEST(ControlFiles, DamagedAndMissingFilesAreRefused) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
    const char* message;
  } cases[] = {
      {"no time zone", [](const std::string& d) { std::remove((d + "timezone.ctl").c_str()); },
       "time zone control file not found."},
      {"short time zone", [](const std::string& d) { WriteFile(d + "timezone.ctl", Bytes(100, 0)); },
       "time zone control file damaged: {dir}timezone.ctl (100 bytes: 0 whole records of 248 bytes and 100 bytes "
       "more, 1 counted)."},
      // A zone the file does not say: the session's times cannot be placed.
      {"time zone query failed", [](const std::string& d) { Patch(d + "timezone.ctl", 0, 0xFFFFFFFFu, 4); },
       "time zone control file {dir}timezone.ctl does not say the Collector's zone (its time-zone query answered "
       "-1): the times of the session cannot be placed."},
      {"time zone bias out of range", [](const std::string& d) { Patch(d + "timezone.ctl", 4, 0x01010101u, 4); },
       "time zone control file {dir}timezone.ctl does not say the Collector's zone (a bias of 16843009 minutes): "
       "the times of the session cannot be placed."},
      {"time zone change on the ninth week",
       [](const std::string& d) {
         Patch(d + "timezone.ctl", 72 + 2, 10, 2);   // standard time from October,
         Patch(d + "timezone.ctl", 72 + 6, 9, 2);    // its ninth Sunday
         Patch(d + "timezone.ctl", 156 + 2, 3, 2);   // daylight time from March,
         Patch(d + "timezone.ctl", 156 + 6, 5, 2);   // its last Sunday
       },
       "time zone control file {dir}timezone.ctl does not say the Collector's zone (a change on month 10, day 9, "
       "weekday 0, hour 0): the times of the session cannot be placed."},
      {"no customer", [](const std::string& d) { std::remove((d + "customer.col").c_str()); },
       "customer control file not found."},
      {"short customer", [](const std::string& d) { WriteFile(d + "customer.col", Bytes(831, 'x')); },
       "customer control file damaged: {dir}customer.col (831 bytes: 0 whole records of 832 bytes and 831 bytes "
       "more, 1 counted)."},
      {"customer with a fragment after its record",
       [](const std::string& d) { AppendFile(d + "customer.col", Bytes(5, 'x')); },
       "customer control file damaged: {dir}customer.col (837 bytes: 1 whole records of 832 bytes and 5 bytes "
       "more, 1 counted)."},
      {"no qel", [](const std::string& d) { std::remove((d + "qel.col").c_str()); }, "qel control file not found."},
      {"no system", [](const std::string& d) { std::remove((d + "system.col").c_str()); },
       "system control file not found."},
      {"short system", [](const std::string& d) { WriteFile(d + "system.col", Bytes(119, 0)); },
       "system control file damaged: {dir}system.col (119 bytes: 0 whole records of 120 bytes and 119 bytes more, "
       "1 counted)."},
      {"no host", [](const std::string& d) { std::remove((d + "host.col").c_str()); }, "host control file not found."},
      {"host cut mid-record",
       [](const std::string& d) {
         Bytes b = ReadFile(d + "host.col");
         b.resize(100);
         WriteFile(d + "host.col", b);
       },
       "host control file damaged: {dir}host.col (100 bytes: 0 whole records of 175 bytes and 100 bytes more, 1 "
       "counted)."},
      // A record cut by a full disk, after or before the whole ones, in each counted control file.
      {"host with a fragment after its records", [](const std::string& d) { AppendFile(d + "host.col", Bytes(40, 'h')); },
       "host control file damaged: {dir}host.col (215 bytes: 1 whole records of 175 bytes and 40 bytes more, 1 "
       "counted)."},
      {"host with a fragment before its records",
       [](const std::string& d) { PrependBytes(d + "host.col", Bytes(40, 'h')); },
       "host control file damaged: {dir}host.col (215 bytes: 1 whole records of 175 bytes and 40 bytes more, 1 "
       "counted)."},
      {"instance with a fragment after its records",
       [](const std::string& d) { AppendFile(d + "instance.col", Bytes(1, 0)); },
       "instance control file damaged: {dir}instance.col (720 bytes: 1 whole records of 719 bytes and 1 bytes "
       "more, 1 counted)."},
      {"instance with a fragment before its records",
       [](const std::string& d) { PrependBytes(d + "instance.col", Bytes(718, 'i')); },
       "instance control file damaged: {dir}instance.col (1437 bytes: 1 whole records of 719 bytes and 718 bytes "
       "more, 1 counted)."},
      {"database with a fragment after its records",
       [](const std::string& d) {
         MakeDedicated(d);
         AppendFile(d + "database.col", Bytes(169, 'd'));
       },
       "database control file damaged: {dir}database.col (339 bytes: 1 whole records of 170 bytes and 169 bytes "
       "more, 1 counted)."},
      {"database with a fragment before its records",
       [](const std::string& d) {
         MakeDedicated(d);
         PrependBytes(d + "database.col", Bytes(3, 'd'));
       },
       "database control file damaged: {dir}database.col (173 bytes: 1 whole records of 170 bytes and 3 bytes "
       "more, 1 counted)."},
      // No second capture writes into a session directory: a record more than counted is damage,
      // and which records the count meant is not guessed.
      {"host record more than counted",
       [](const std::string& d) {
         AppendFile(d + "host.col", ReadFile(d + "host.col"));
       },
       "host control file damaged: {dir}host.col (350 bytes: 2 whole records of 175 bytes, 1 counted)."},
      {"instance.red cut by an interrupted run",
       [](const std::string& d) {
         Bytes b = ReadFile(d + "instance.col");
         b.resize(300);
         WriteFile(d + "instance.red", b);
       },
       "instance control file damaged: {dir}instance.red (300 bytes: 0 whole records of 719 bytes and 300 bytes "
       "more, 1 counted)."},
      {"fewer instances than counted",
       [](const std::string& d) {
         Bytes s = ReadFile(d + "system.col");
         Put(s, 112, 2, 4);
         WriteFile(d + "system.col", s);
       },
       "instance control file damaged: {dir}instance.col (719 bytes: 1 whole records of 719 bytes, 2 counted)."},
      {"database file needed when dedicated",
       [](const std::string& d) {
         Bytes s = ReadFile(d + "system.col");
         Put(s, 60, 1, 4);
         Put(s, 104, 1, 4);
         WriteFile(d + "system.col", s);
       },
       "database control file not found."},
      {"no record file", [](const std::string& d) { std::remove((d + "i1.rec").c_str()); }, "i1.rec file not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = SmallSession("damaged");
    c.damage(dir);
    std::string message = RunFailure(dir);
    EXPECT_NE(message.find(WithDir(c.message, dir)), std::string::npos) << message;
  }
}

TEST(ControlFiles, RedIsPreferred) {
  std::string dir = SmallSession("prefer");
  Bytes cu = ReadFile(dir + "customer.col");
  PutText(cu, 0, "From the red file", 64);
  WriteFile(dir + "customer.red", cu);
  RecordingHost host;
  MapProfile profile;
  CReductionEngine engine(host, profile, nullptr);
  engine.SetDirectory(dir);
  engine.ReadControlFiles();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(engine.Customer().data())), "From the red file");
  ASSERT_EQ(engine.Hosts().size(), 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(engine.Hosts()[0].data())), "h1");
}

TEST(ControlFiles, ProfileCompletesOnlyMissingValues) {
  std::string dir = SmallSession("profile");
  Bytes sys = ReadFile(dir + "system.col");
  PutText(sys, 28, "", 32);
  WriteFile(dir + "system.col", sys);
  RecordingHost host;
  MapProfile profile;
  profile.values = {{"PRD/Date", "36892"}, {"PRD/Users", "250"}, {"PRD/DbSize", "1234"},
                    {"PRD/DbRelease", "ignored: captured"}, {"PRD/Network", "100 Mbit switched"},
                    {"PRD/64bitKernel", "1"}, {"h1/Vendor", "ignored: captured"}, {"h1/Model", "rp7410"},
                    {"h1/CpuSpeed", "875"}, {"h1/Memory", "999"}, {"h1/Disk", "72"}};
  CReductionEngine engine(host, profile, nullptr);
  engine.SetDirectory(dir);
  engine.ReadControlFiles();
  const unsigned char* s = engine.System().data();
  Bytes sb(s, s + 120);
  EXPECT_EQ(Get(sb, 24, 4), 250u);
  EXPECT_EQ(Get(sb, 92, 4), 1234u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + 76)), "8.1.7.4.0");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + 28), 17), "100 Mbit switched");
  EXPECT_EQ(engine.Kernel64(), 1);
  Bytes h(engine.Hosts()[0].begin(), engine.Hosts()[0].end());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h[35])), "HP");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h[67])), "rp7410");
  EXPECT_EQ(Get(h, 131, 4), 4u);  // captured, kept
  EXPECT_EQ(Get(h, 135, 4), 875u);
  EXPECT_EQ(Get(h, 139, 4), 4194304u);
  EXPECT_EQ(Get(h, 147, 4), 72u);
  engine.Reduce();
  engine.WriteTransactionFiles();
  engine.WriteModuleControl();
  engine.RewriteControlFiles();
  EXPECT_EQ(profile.values["PRD/Date"], "36892");
  EXPECT_EQ(profile.values["PRD/DbRelease"], "8.1.7.4.0");
  EXPECT_EQ(profile.values["h1/Vendor"], "HP");
  EXPECT_EQ(profile.values["h1/CpuCount"], "4");
  EXPECT_FALSE(FileExists(dir + "database.red"));
}

// A record file whose length disagrees with its count (a disk that filled during the capture, a
// killed program): every whole record is reduced once, the figures are logged, and the report
// says what was left out. Five records are counted in every case.
TEST(RecordFile, WholeRecordsAreReducedOnceAndTheRestReported) {
  struct Case {
    const char* name;
    std::size_t keepBytes;  // of the five counted records
    int extra;              // whole records appended after them
    std::size_t fragment;   // bytes of a cut record after those
    std::uint64_t reduced;
    const char* damage;  // "" for a whole file
  } cases[] = {
      {"whole", 5 * 215, 0, 0, 5, ""},
      {"cut in the fourth", 3 * 215 + 100, 0, 0, 3,
       "5 records counted, 3 whole records and 100 bytes more in the file; the 3 whole records are reduced, 2 "
       "counted records are missing, the 100 bytes past the last whole record are left out."},
      {"two records", 2 * 215, 0, 0, 2,
       "5 records counted, 2 whole records in the file; the 2 whole records are reduced, 3 counted records are "
       "missing."},
      {"empty", 0, 0, 0, 0,
       "5 records counted, 0 whole records in the file; the 0 whole records are reduced, 5 counted records are "
       "missing."},
      {"a cut record past the counted ones", 5 * 215, 0, 100, 5,
       "5 records counted, 5 whole records and 100 bytes more in the file; the 5 whole records are reduced, the "
       "100 bytes past the last whole record are left out."},
      {"records past the count", 5 * 215, 2, 0, 7,
       "5 records counted, 7 whole records in the file; the 7 whole records are reduced."},
      {"records and a cut one past the count", 5 * 215, 1, 214, 6,
       "5 records counted, 6 whole records and 214 bytes more in the file; the 6 whole records are reduced, the "
       "214 bytes past the last whole record are left out."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = SmallSession("short", 5);
    Bytes rec = ReadFile(dir + "i1.rec");
    rec.resize(c.keepBytes);
    for (int i = 0; i < c.extra; ++i) {
      StatRecord r;
      r.user = "EXTRA" + std::to_string(i);
      r.startDate = r.endDate = "20261210";
      r.startTime = "102000";
      r.endTime = "102001";
      Bytes b = StatBytes(r);
      rec.insert(rec.end(), b.begin(), b.end());
    }
    rec.insert(rec.end(), c.fragment, 'Z');
    WriteFile(dir + "i1.rec", rec);
    Reduced run(dir);
    RecordingHost& host = run.host;
    CReductionEngine& engine = run.engine;
    EXPECT_EQ(StaRecords(dir), c.reduced);
    EXPECT_EQ(engine.RunTotal(), c.reduced);  // the file's whole records, not the count of 5
    EXPECT_EQ(engine.Users().Count(), c.reduced);
    const std::string damage = c.damage;
    if (damage.empty()) {
      EXPECT_FALSE(host.Logged("damaged"));
      EXPECT_TRUE(engine.LeftOut().empty());
    } else {
      EXPECT_TRUE(host.Logged(dir + "i1.rec file damaged: " + damage));
      ASSERT_EQ(engine.LeftOut().size(), 1u);
      EXPECT_EQ(engine.LeftOut()[0], "i1.rec: " + damage);
    }
    engine.WriteInfo();
    const std::string report = InfoText(dir);
    const std::size_t at = report.find("  Damaged Files\n");
    EXPECT_EQ(at != std::string::npos, !damage.empty());
    if (at != std::string::npos) EXPECT_NE(report.find("i1.rec: " + damage + "\n", at), std::string::npos);
  }
}

// A capture whose first sample falls on a five-minute mark: its first interval starts there, and a
// record adds to the intervals whose start is later than its start, up to the first whose start is
// not earlier than its end. A record on a boundary belongs to the interval that boundary ends, once.
TEST(Intervals, ARecordOnABoundaryBelongsToOneIntervalOnly) {
  struct Case {
    const char* name;
    const char* start;  // hhmmss on the capture's day
    const char* end;
    std::vector<std::pair<int, std::uint64_t>> intervals;  // minute past ten, sum A there
  } cases[] = {
      {"on the first sample", "100500", "100500", {{10, 1000}}},
      {"on the first sample, ending on the next mark", "100500", "101000", {{10, 1000}}},
      {"on a later mark", "101000", "101000", {{15, 1000}}},
      {"ending on a mark", "100959", "101000", {{10, 1000}}},
      {"crossing one mark", "101000", "101500", {{15, 1000}}},
      // Shares by the response time of 4 s: a quarter a second.
      {"crossing a mark by a second", "101459", "101501", {{15, 250}, {20, 250}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = MakeTempDir("boundary");
    redtest::Session s;
    s.start = Utc(2026, 12, 10, 10, 5, 0);
    s.stop = Utc(2026, 12, 10, 10, 40, 0);
    s.hosts = {"h1"};
    s.instances = {{"i1", "h1", s.start, s.stop, 1}};
    s.dedicated = 0;
    WriteControlFiles(dir, s);
    StatRecord r;
    r.user = "EDGE";
    r.startDate = r.endDate = "20261210";
    r.startTime = c.start;
    r.endTime = c.end;
    r.tcode = "VA01";
    r.cpu = 1000;
    r.resp = 4000000;  // a record cut at the first sample would get a share, not the whole figure
    WriteFile(dir + "i1.rec", StatBytes(r));
    RecordingHost host;
    MapProfile profile;
    CReductionEngine engine(host, profile, nullptr);
    engine.SetDirectory(dir);
    engine.ReadControlFiles();
    engine.Reduce();
    const Bytes sta = ReadFile(dir + "i1.sta");
    const Bytes usr = ReadFile(dir + "i1.usr");
    ASSERT_EQ(sta.size(), c.intervals.size() * 3156);
    ASSERT_EQ(usr.size(), c.intervals.size() * 120);
    for (std::size_t i = 0; i < c.intervals.size(); ++i) {
      const std::int64_t start = Utc(2026, 12, 10, 10, c.intervals[i].first, 0);
      EXPECT_EQ(Get(sta, i * 3156, 4), static_cast<std::uint64_t>(start)) << i;
      EXPECT_EQ(Get(sta, i * 3156 + 3140, 8), 1u) << i;  // the one record, once
      EXPECT_EQ(Get(sta, i * 3156 + 3124, 8), c.intervals[i].second) << i;
      EXPECT_EQ(Get(usr, i * 120, 4), static_cast<std::uint64_t>(start)) << i;
    }
  }
}

// A refused instance is left out as a damaged file is: named with its reason among the run's
// left-out files (so info.txt lists it and the run does not end in plain success), and its
// records are not in the run's total, which the reduced records then fill to 100 %.
TEST(Instances, ImplausibleSpansAreRefusedAndLeftOut) {
  struct Case {
    std::int64_t first, last;
    std::int64_t sessionStart, sessionStop;  // the system record's capture; 0 0: as the instance's
    bool refused;
  } cases[] = {{Utc(2026, 1, 1, 0, 0, 0), Utc(2027, 1, 2, 0, 0, 1), 0, 0, true},
               // Ending before it starts, with records: a clock stepped back.
               {Utc(2026, 1, 1, 1, 0, 0), Utc(2026, 1, 1, 0, 0, 0), Utc(2026, 1, 1, 0, 0, 0),
                Utc(2026, 1, 1, 1, 0, 0), true},
               {Utc(2026, 1, 1, 0, 0, 0), Utc(2027, 1, 1, 0, 0, 0), 0, 0, false},  // 365 days
               // One sample time for first and last, with records: no period at all.
               {Utc(2026, 1, 1, 0, 0, 0), Utc(2026, 1, 1, 0, 0, 0), 0, 0, true},
               {0, Utc(2026, 1, 1, 0, 0, 0), 0, 0, true},
               {-100, 1000, 0, 0, true},
               // Longer than the session's own capture of one hour: refused, whatever the limit.
               {Utc(2026, 1, 1, 0, 0, 0), Utc(2026, 12, 1, 0, 0, 0), Utc(2026, 1, 1, 0, 0, 0),
                Utc(2026, 1, 1, 1, 0, 0), true},
               // Within it and its hour of slack, a host clock ten minutes ahead at the end: reduced.
               {Utc(2026, 1, 1, 0, 0, 0) - 3000, Utc(2026, 1, 1, 1, 10, 0), Utc(2026, 1, 1, 0, 0, 0),
                Utc(2026, 1, 1, 1, 0, 0), false},
               // A system record without a capture period leaves the year's limit.
               {Utc(2026, 1, 1, 0, 0, 0), Utc(2026, 3, 1, 0, 0, 0), 0, -1, false}};
  for (const Case& c : cases) {
    std::string dir = SmallSession("span", 1);
    Patch(dir + "instance.col", 667, static_cast<std::uint32_t>(c.first), 4);
    Patch(dir + "instance.col", 671, static_cast<std::uint32_t>(c.last), 4);
    const bool own = c.sessionStart == 0 && c.sessionStop == 0;
    Patch(dir + "system.col", 96, static_cast<std::uint32_t>(own ? c.first : c.sessionStart), 4);
    Patch(dir + "system.col", 100, static_cast<std::uint32_t>(own ? c.last : c.sessionStop), 4);
    Reduced run(dir);
    RecordingHost& host = run.host;
    CReductionEngine& engine = run.engine;
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.last));
    EXPECT_EQ(host.Logged("capture period not plausible"), c.refused);
    EXPECT_EQ(FileExists(dir + "i1.sta"), !c.refused);
    EXPECT_EQ(engine.RunTotal(), c.refused ? 0u : 1u);
    ASSERT_FALSE(host.progress.empty());
    EXPECT_EQ(host.progress.back(), std::make_pair(1, 100)) << "the run's bar ends full";
    if (c.refused) {
      ASSERT_EQ(engine.LeftOut().size(), 1u);
      EXPECT_EQ(engine.LeftOut()[0], "i1.rec: capture period not plausible (" + std::to_string(c.first) + " to " +
                                         std::to_string(c.last) + "); the 1 records counted are not reduced.");
    } else {
      EXPECT_TRUE(engine.LeftOut().empty());
    }
  }
}

// A system that captured no instance has nothing to reduce, and the run's bar still ends full.
TEST(Instances, ASessionWithoutInstancesEndsTheRunsBarFull) {
  const std::string dir = MakeTempDir("noinstances");
  redtest::Session s;
  s.start = Utc(2026, 12, 10, 10, 0, 0);
  s.stop = Utc(2026, 12, 10, 11, 0, 0);
  s.hosts = {"h1"};
  s.dedicated = 0;
  WriteControlFiles(dir, s);
  Reduced run(dir);
  EXPECT_EQ(run.engine.RunTotal(), 0u);
  EXPECT_TRUE(run.engine.LeftOut().empty());
  ASSERT_FALSE(run.host.progress.empty());
  EXPECT_EQ(run.host.progress.back(), std::make_pair(1, 100));
}

// Two instances, the first one's first sample two days before the session began (its host's
// clock was never tested): its records are left out and reported so, the second is reduced.
TEST(Instances, AnInstanceLeftOutForItsPeriodIsReportedAndTheRunReachesItsEnd) {
  const std::string dir = MakeTempDir("leftout");
  redtest::Session s;
  s.start = Utc(2026, 12, 10, 10, 0, 0);
  s.stop = Utc(2026, 12, 10, 12, 0, 0);
  s.hosts = {"h1", "h2"};
  const std::int64_t early = s.start - 2 * 86400;
  s.instances = {{"i1", "h1", early, s.stop, 1000}, {"i2", "h2", s.start, s.stop, 1000}};
  s.dedicated = 0;
  WriteControlFiles(dir, s);
  for (const char* name : {"i1", "i2"}) {
    Bytes recs;
    for (int i = 0; i < 1000; ++i) {
      StatRecord r;
      r.user = "U" + std::to_string(i % 7);
      r.startDate = r.endDate = "20261210";
      const int second = i * 6;  // 10:00:00 to 11:39:54
      char t[8];
      std::snprintf(t, sizeof t, "%02d%02d%02d", 10 + second / 3600, second / 60 % 60, second % 60);
      r.startTime = r.endTime = t;
      r.tcode = "VA01";
      r.cpu = 10;
      Bytes b = StatBytes(r);
      recs.insert(recs.end(), b.begin(), b.end());
    }
    WriteFile(dir + name + ".rec", recs);
  }
  Reduced run(dir);
  const RecordingHost& host = run.host;
  CReductionEngine& engine = run.engine;
  engine.WriteInfo();
  const std::string why = "capture period not plausible (" + std::to_string(early) + " to " +
                          std::to_string(s.stop) + "); the 1000 records counted are not reduced.";
  EXPECT_TRUE(host.Logged("i1: capture period not plausible"));
  ASSERT_EQ(engine.LeftOut().size(), 1u);
  EXPECT_EQ(engine.LeftOut()[0], "i1.rec: " + why);
  const std::string report = InfoText(dir);
  const std::size_t at = report.find("  Damaged Files\n");
  ASSERT_NE(at, std::string::npos) << report;
  EXPECT_NE(report.find("i1.rec: " + why + "\n", at), std::string::npos) << report.substr(at);
  EXPECT_FALSE(FileExists(dir + "i1.sta"));
  EXPECT_TRUE(FileExists(dir + "i2.sta"));
  EXPECT_EQ(engine.RunTotal(), 1000u);
  EXPECT_EQ(engine.RecordsDone(), 1000u);
  int lastRun = -1;
  for (const auto& [bar, percent] : host.progress)
    if (bar == 1) lastRun = percent;
  EXPECT_EQ(lastRun, 100);
}

// A forged instance record claiming a year over a session of one hour, with records that end past
// the capture: each would add a user slot for every remaining interval (about 105,000 each).
TEST(Instances, RecordsEndingPastAForgedYearCostNothing) {
  std::string dir = SmallSession("amplify", 0);
  const std::int64_t first = Utc(2026, 12, 10, 10, 0, 0);
  Patch(dir + "instance.col", 671, static_cast<std::uint32_t>(first + 366LL * 86400 - 1), 4);
  Patch(dir + "instance.col", 687, 20, 8);
  Bytes recs;
  for (int i = 0; i < 20; ++i) {
    StatRecord r;
    r.user = "U" + std::to_string(i);
    r.startDate = "20261210";
    r.startTime = "100000";
    r.endDate = "20281231";
    r.endTime = "000000";
    r.tcode = "VA01";
    Bytes b = StatBytes(r);
    recs.insert(recs.end(), b.begin(), b.end());
  }
  WriteFile(dir + "i1.rec", recs);
  RecordingHost host;
  MapProfile profile;
  CReductionEngine engine(host, profile, nullptr);
  engine.SetDirectory(dir);
  engine.ReadControlFiles();
  engine.Reduce();
  EXPECT_TRUE(host.Logged("capture period not plausible"));
  EXPECT_LT(ReadFile(dir + "i1.usr").size(), 1000u);
}

TEST(ControlFiles, HostileCountsSizesVersionsAndNamesAreRefused) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
    const char* message;
  } cases[] = {
      {"another layout's version", [](const std::string& d) { Patch(d + "system.col", 0, 1234, 4); },
       "system control file {dir}system.col is of version 1234; this program reads version 2701."},
      {"negative host count", [](const std::string& d) { Patch(d + "system.col", 108, 0xFFFFFFFFu, 4); },
       "system control file damaged: {dir}system.col (host count -1)."},
      {"negative instance count", [](const std::string& d) { Patch(d + "system.col", 112, 0xFFFFFFFEu, 4); },
       "system control file damaged: {dir}system.col (instance count -2)."},
      {"negative database count",
       [](const std::string& d) {
         Patch(d + "system.col", 60, 1, 4);
         Patch(d + "system.col", 104, 0x80000000u, 4);
       },
       "system control file damaged: {dir}system.col (database count -2147483648)."},
      {"record count INT64_MIN", [](const std::string& d) { Patch(d + "instance.col", 687, 1ULL << 63, 8); },
       "instance control file damaged: {dir}instance.col (i1 has the record count -9223372036854775808)."},
      {"negative record count",
       [](const std::string& d) { Patch(d + "instance.col", 687, static_cast<std::uint64_t>(-5), 8); },
       "instance control file damaged: {dir}instance.col (i1 has the record count -5)."},
      {"record size of another layout", [](const std::string& d) { Patch(d + "instance.col", 683, 214, 4); },
       "instance control file damaged: {dir}instance.col (i1 has records of 214 bytes, not 215)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = SmallSession("hostile");
    c.damage(dir);
    std::string message = RunFailure(dir);
    EXPECT_EQ(message, WithDir(c.message, dir));
    EXPECT_FALSE(FileExists(dir + "i1.sta"));
  }
}

// An instance name goes into file names: one that leaves the directory or names a device is
// refused before any file is opened.
TEST(ControlFiles, InstanceNamesThatAreNoFileNamesAreRefused) {
  struct Case {
    const char* name;
    const char* why;
  } cases[] = {{"../esc", "contains the path separator '/'"},
               {"..\\esc", "contains the path separator '\\'"},
               {"NUL", "is a device name"},
               {"com1", "is a device name"},
               {"a\tb", "contains the control character 0x09"},
               {"..", "contains \"..\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = SmallSession("names", 2);
    Bytes inst = ReadFile(dir + "instance.col");
    PutText(inst, 0, c.name, 20);
    WriteFile(dir + "instance.col", inst);
    // Where the name leads, a record file waits to be reduced.
    WriteFile(dir + c.name + ".rec", ReadFile(dir + "i1.rec"));
    std::string message = RunFailure(dir);
    std::string shown = c.name;
    for (char& ch : shown) ch = ch == '\t' ? '?' : ch;
    EXPECT_EQ(message, WithDir("instance control file damaged: {dir}instance.col (the instance name \"" + shown +
                                   "\" " + c.why + " and cannot name a file).",
                               dir));
    // (A device name opens the device on Windows, whatever the directory.)
    if (std::string(c.why) != "is a device name") {
      EXPECT_FALSE(FileExists(dir + c.name + ".sta"));
    }
    std::remove((dir + c.name + ".rec").c_str());
  }
}

#ifndef _WIN32
// A record file that is a FIFO would block the run past Stop: it is refused at once.
TEST(RecordFile, AFifoIsRefusedNotWaitedOn) {
  std::string dir = SmallSession("fifo");
  const std::string rec = dir + "i1.rec";
  std::remove(rec.c_str());
  ASSERT_EQ(mkfifo(rec.c_str(), 0644), 0);
  auto run = std::async(std::launch::async, [&] { return RunFailure(dir); });
  if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Release the blocked open: a writer that comes and goes ends it.
    int fd = open(rec.c_str(), O_WRONLY);
    if (fd >= 0) close(fd);
    ADD_FAILURE() << "the reduction waited on the FIFO";
  }
  EXPECT_EQ(run.get(), "unable to open file " + rec + ": not a regular file.");
  std::remove(rec.c_str());
}
#endif

// An output is written under a temporary name: a write cut short leaves the earlier file whole
// and no temporary behind.
TEST(OutputFiles, AnInterruptedWriteLeavesTheEarlierFileWhole) {
  std::string dir = MakeTempDir("replace");
  const std::string path = dir + "instance.red";
  {
    CSessionFile file(path, CSessionFile::CreateBinary);
    file.Write(std::string(719, 'a'));
    file.Close();
  }
  try {
    CSessionFile file(path, CSessionFile::CreateBinary);
    file.Write(std::string(100, 'b'));
    throw CReductionError("reduction processing stopped.");
  } catch (const CReductionError&) {
  }
  EXPECT_EQ(ReadFile(path), Bytes(719, 'a'));
  EXPECT_FALSE(FileExists(CSessionFile::TemporaryOf(path)));
  {
    CSessionFile file(path, CSessionFile::CreateBinary);
    file.Write(std::string(5, 'c'));
    file.Close();
  }
  EXPECT_EQ(ReadFile(path), Bytes(5, 'c'));
  EXPECT_FALSE(FileExists(CSessionFile::TemporaryOf(path)));
}

// A file that cannot be written says why, in the system's words: the user has to know whether to
// free space, close another program or fix a permission. (The full disk and the read-only disk
// are shown with real file systems by the fault-injection runs in tests/faults.)
TEST(OutputFiles, FailuresNameTheSystemsReason) {
  struct Case {
    const char* name;
    // Prepares the directory; returns what has to stay open while the file is written.
    std::function<std::function<void()>(const std::string& path)> prepare;
    const char* reason;
  } cases[] = {
      {"no such directory", [](const std::string&) { return std::function<void()>(); },
#ifdef _WIN32
       "unable to create file {path}: the path was not found."},
#else
       "unable to create file {path}: the file was not found."},
#endif
#ifdef _WIN32
      {"another program holds the file",
       [](const std::string& path) {
         HANDLE h = ::CreateFileA(CSessionFile::TemporaryOf(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
         EXPECT_NE(h, INVALID_HANDLE_VALUE);
         return std::function<void()>([h] { ::CloseHandle(h); });
       },
       "unable to create file {path}: another program has the file open (sharing violation)."},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = MakeTempDir("reason");
    const std::string path = (std::string(c.name) == "no such directory" ? dir + "gone/" : dir) + "module.ctl";
    std::function<void()> release = c.prepare(path);
    std::string expected = c.reason;
    expected.replace(expected.find("{path}"), 6, path);
    EXPECT_EQ(Failure([&] { CSessionFile file(path, CSessionFile::CreateBinary); }), expected);
    if (release) release();
  }
}

TEST(Stop, EveryStepThrowsWhenTheFlagIsSet) {
  std::string dir = SmallSession("stop");
  RecordingHost host;
  MapProfile profile;
  std::atomic<bool> stop{false};
  CReductionEngine engine(host, profile, &stop);
  engine.SetDirectory(dir);
  engine.ReadControlFiles();
  stop = true;
  const std::function<void()> steps[] = {[&] { engine.ReadControlFiles(); }, [&] { engine.Reduce(); },
                                         [&] { engine.WriteModuleControl(); },
                                         [&] { engine.RewriteControlFiles(); }, [&] { engine.WriteInfo(); },
                                         [&] { engine.ReportProgress(1, 1); }};
  for (const auto& step : steps) EXPECT_EQ(Failure(step), "reduction processing stopped.");
  EXPECT_FALSE(FileExists(dir + "i1.sta"));
}

TEST(Progress, EachWholePercentOnceAndRisingPerRun) {
  std::string dir = SmallSession("progress", 250);
  RecordingHost host;
  MapProfile profile;
  CReductionEngine engine(host, profile, nullptr);
  for (int run = 0; run < 2; ++run) {
    host.progress.clear();
    engine.SetDirectory(dir);
    engine.ReadControlFiles();
    engine.Reduce();
    int lastRun = -1, lastFile = -1, runMessages = 0;
    for (const auto& [bar, percent] : host.progress) {
      int& last = bar == 1 ? lastRun : lastFile;
      EXPECT_GT(percent, last);
      last = percent;
      runMessages += bar == 1;
    }
    EXPECT_EQ(lastRun, 100) << "run " << run;
    EXPECT_EQ(lastFile, 100);
    EXPECT_EQ(runMessages, 101);
    EXPECT_EQ(engine.RecordsDone(), 250u);
  }
}

namespace {

// A session of three instances whose users move between them, with cross-application codes
// (CAT2) that take the module of the user's previous record, often one of an earlier instance.
std::string CarrySession(const std::string& tag) {
  std::string dir = MakeTempDir(tag);
  redtest::Session s;
  s.start = Utc(2026, 12, 10, 8, 0, 0);
  s.stop = Utc(2026, 12, 10, 16, 0, 0);
  s.hosts = {"h1"};
  s.dedicated = 0;
  const char* codes[] = {"CAT2", "VA01", "FB01", "CAT2", "MM01", "ZZ01", "CAT2", "SE16"};
  std::uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int n = 0; n < 3; ++n) {
    const std::string name = "i" + std::to_string(n + 1);
    Bytes recs;
    const int count = 3000;
    for (int i = 0; i < count; ++i) {
      StatRecord r;
      r.user = "U" + std::to_string(next() % 40);
      const std::int64_t start = s.start + 600 + static_cast<std::int64_t>(i) * 9 - 30 + next() % 20;
      const std::int64_t end = start + (next() % 10 == 0 ? next() % 1500 : next() % 30);
      char d[16], t[16];
      auto text = [&](std::int64_t v) {
        std::int64_t days = v / 86400, sec = v % 86400;
        std::snprintf(d, sizeof d, "202612%02d", static_cast<int>(10 + days - Utc(2026, 12, 10, 0, 0, 0) / 86400));
        std::snprintf(t, sizeof t, "%02d%02d%02d", static_cast<int>(sec / 3600), static_cast<int>(sec / 60 % 60),
                      static_cast<int>(sec % 60));
      };
      text(start);
      r.startDate = d;
      r.startTime = t;
      text(end);
      r.endDate = d;
      r.endTime = t;
      r.tcode = codes[next() % 8];
      r.resp = static_cast<std::int64_t>(next()) * 1000;
      r.cpu = static_cast<std::int32_t>(next());
      r.output = static_cast<std::int32_t>(next() % 10000);
      for (int k = 0; k < 6; ++k) r.times[k] = static_cast<std::int32_t>(next());
      Bytes b = StatBytes(r);
      recs.insert(recs.end(), b.begin(), b.end());
    }
    WriteFile(dir + name + ".rec", recs);
    s.instances.push_back({name, "h1", s.start, s.stop, count});
  }
  WriteControlFiles(dir, s);
  return dir;
}

// Every file the reduction writes, by name.
std::map<std::string, Bytes> Reduced(const std::string& dir, unsigned workers, std::size_t held) {
  RecordingHost host;
  MapProfile profile;
  CReductionEngine engine(host, profile, nullptr);
  engine.SetWorkers(workers);
  engine.SetHeldLimit(held);
  RunAll(engine, dir);
  std::map<std::string, Bytes> out;
  for (const char* n : {"i1.sta", "i2.sta", "i3.sta", "i1.usr", "i2.usr", "i3.usr", "SD.txn", "FI.txn", "LO.txn",
                        "BC.txn", "OT.txn", "utxn.txt", "module.ctl", "instance.red", "system.red"})
    out[n] = ReadFile(dir + n);
  // The log, in the order the host heard it.
  std::string log;
  for (const std::string& l : host.log) log += l + "\n";
  out["log"] = Bytes(log.begin(), log.end());
  return out;
}

}  // namespace

// Instances reduced side by side give the files and the log of one after another, also when
// records wait for a module of an earlier instance (held) or a reducer waits for its turn.
TEST(Parallel, SideBySideEqualsOneAfterAnother) {
  std::string dir = CarrySession("parallel");
  const auto expected = Reduced(dir, 1, CInstanceReducer::kMaxHeld);
  EXPECT_GT(expected.at("i3.usr").size(), 0u);
  EXPECT_GT(expected.at("SD.txn").size(), 0u);
  const struct {
    unsigned workers;
    std::size_t held;
  } runs[] = {{3, CInstanceReducer::kMaxHeld}, {3, 1}, {2, 5}, {4, 0}};
  for (const auto& run : runs) {
    SCOPED_TRACE("workers " + std::to_string(run.workers) + ", held " + std::to_string(run.held));
    const auto got = Reduced(dir, run.workers, run.held);
    for (const auto& [name, bytes] : expected) EXPECT_TRUE(got.at(name) == bytes) << name;
  }
}

// A cross-application record at the start of an instance takes the module its user's last
// record of the earlier instance had.
TEST(Parallel, CrossApplicationCarriesAcrossInstances) {
  std::string dir = MakeTempDir("carry");
  redtest::Session s;
  s.start = Utc(2026, 12, 10, 10, 0, 0);
  s.stop = Utc(2026, 12, 10, 11, 0, 0);
  s.hosts = {"h1"};
  s.dedicated = 0;
  s.instances = {{"i1", "h1", s.start, s.stop, 1}, {"i2", "h1", s.start, s.stop, 1}};
  WriteControlFiles(dir, s);
  StatRecord r;
  r.user = "CARRY";
  r.startDate = r.endDate = "20261210";
  r.startTime = "101000";
  r.endTime = "101001";
  r.tcode = "VA01";
  WriteFile(dir + "i1.rec", StatBytes(r));
  r.tcode = "CAT2";
  WriteFile(dir + "i2.rec", StatBytes(r));
  for (unsigned workers : {1u, 2u}) {
    const auto got = Reduced(dir, workers, CInstanceReducer::kMaxHeld);
    const Bytes& usr = got.at("i2.usr");
    ASSERT_EQ(usr.size(), 120u);
    EXPECT_EQ(Get(usr, 16 + 4 * 8, 4), 1u) << "SD column, workers " << workers;
    EXPECT_EQ(got.at("SD.txn").size(), 2 * 312u);  // VA01 and CAT2, both under SD
  }
}

// A user's slot keeps counts past 255 and more than two modules in one interval.
TEST(Users, ManyRecordsAndModulesInOneInterval) {
  std::string dir = MakeTempDir("slots");
  redtest::Session s;
  s.start = Utc(2026, 12, 10, 10, 0, 0);
  s.stop = Utc(2026, 12, 10, 11, 0, 0);
  s.hosts = {"h1"};
  s.dedicated = 0;
  const struct {
    const char* tcode;
    int count;
    int column;
  } parts[] = {{"VA01", 300, 8}, {"FB01", 299, 1}, {"MM01", 1, 7}, {"VA01", 2, 8}};
  Bytes recs;
  int total = 0;
  for (const auto& p : parts) {
    for (int i = 0; i < p.count; ++i, ++total) {
      StatRecord r;
      r.user = "BUSY";
      r.startDate = r.endDate = "20261210";
      r.startTime = "101000";
      r.endTime = "101001";
      r.tcode = p.tcode;
      Bytes b = StatBytes(r);
      recs.insert(recs.end(), b.begin(), b.end());
    }
  }
  WriteFile(dir + "i1.rec", recs);
  s.instances = {{"i1", "h1", s.start, s.stop, total}};
  WriteControlFiles(dir, s);
  const auto got = Reduced(dir, 1, CInstanceReducer::kMaxHeld);
  const Bytes& usr = got.at("i1.usr");
  ASSERT_EQ(usr.size(), 120u);
  EXPECT_EQ(Get(usr, 16 + 4 * 8, 4), 302u);
  EXPECT_EQ(Get(usr, 16 + 4 * 1, 4), 299u);
  EXPECT_EQ(Get(usr, 16 + 4 * 7, 4), 1u);
}

// A user's intervals against a plain list: one per start in the order of first use, also when
// starts go back; counts past 255 and in more than two columns of one interval; a column outside
// the 26 changes nothing; an interval taken without a record is not reported. A user with a pool
// of its own and two users sharing one pool agree with the list.
TEST(Users, AddRecordKeepsOneIntervalPerStartInOrderOfFirstUse) {
  std::vector<CSapUser::tagINTERVAL> expected;
  auto find = [&](std::int32_t start) -> CSapUser::tagINTERVAL& {
    for (CSapUser::tagINTERVAL& iv : expected)
      if (iv.start == start) return iv;
    expected.push_back(CSapUser::tagINTERVAL{start, {}});
    return expected.back();
  };
  CSapUser own("OWN");
  CSapUser::IntervalPool pool;
  CSapUser first("FIRST", pool), second("SECOND", pool);
  auto add = [&](std::int32_t start, int column) {
    if (column >= 0) ++find(start).counts[column];
    for (CSapUser* u : {&own, &first, &second}) u->AddRecord(start, column);
  };
  std::uint32_t seed = 7;
  auto next = [&](std::uint32_t n) { return (seed = seed * 1103515245u + 12345u) / 65536u % n; };
  const std::int32_t base = 1797000000;
  for (int k = 0; k < 400; ++k) {  // rising starts, up to four columns each, sometimes none
    const int modules = static_cast<int>(next(5));
    for (int r = 0; r < 6; ++r) add(base + 300 * k, modules ? static_cast<int>(next(modules) * 5) : -1);
  }
  for (int r = 0; r < 600; ++r) add(base + 300 * 400, r % 3 == 0 ? 8 : 25);  // counts past 255
  find(base + 300 * 401);
  for (CSapUser* u : {&own, &first, &second}) u->TakeInterval(base + 300 * 401);
  for (int k = 0; k < 3000; ++k)  // starts going back and forth
    add(base + 300 * static_cast<std::int32_t>(next(450)) - 300 * 20, static_cast<int>(next(26)));

  for (CSapUser* u : {&own, &first, &second}) {
    ASSERT_EQ(u->IntervalCount(), expected.size()) << u->Name();
    for (std::uint32_t i = 0; i < u->IntervalCount(); ++i) {
      CSapUser::tagINTERVAL got{};
      const bool counted = u->GetInterval(i, got);
      std::uint32_t total = 0;
      for (std::uint32_t c : expected[i].counts) total += c;
      ASSERT_EQ(counted, total != 0) << u->Name() << " interval " << i;
      if (!counted) continue;
      EXPECT_EQ(got.start, expected[i].start) << u->Name() << " interval " << i;
      for (int c = 0; c < kModuleColumnCount; ++c)
        ASSERT_EQ(got.counts[c], expected[i].counts[c]) << u->Name() << " interval " << i << " column " << c;
    }
  }
}

// Stop during the reduction of side-by-side instances ends it at once, leaving no temporary file.
TEST(Parallel, StopMidRunEndsEveryWorker) {
  std::string dir = CarrySession("stopmid");
  std::atomic<bool> stop{false};
  class StoppingHost : public RecordingHost {
   public:
    explicit StoppingHost(std::atomic<bool>& s) : m_stop(s) {}
    void ReportProgressBar(int bar, int percent) override {
      if (bar == 1 && percent >= 10) m_stop = true;
      RecordingHost::ReportProgressBar(bar, percent);
    }
    std::atomic<bool>& m_stop;
  } host(stop);
  MapProfile profile;
  CReductionEngine engine(host, profile, &stop);
  engine.SetWorkers(3);
  engine.SetDirectory(dir);
  engine.ReadControlFiles();
  EXPECT_EQ(Failure([&] { engine.Reduce(); }), "reduction processing stopped.");
  for (const char* n : {"i1", "i2", "i3"}) {
    EXPECT_FALSE(FileExists(CSessionFile::TemporaryOf(dir + n + ".sta")));
    EXPECT_FALSE(FileExists(CSessionFile::TemporaryOf(dir + n + ".usr")));
  }
}

// Texts typed with line breaks (the reason, the sizing notes) reach the report with bare line
// ends: the report is written in text mode, which turns each of them into CR LF once.
TEST(InfoReport, LineBreaksOfTypedTextsAreBare) {
  std::vector<unsigned char> customer(tagCUSTOMER_CTL::size), salesRep(tagSALESREP_CTL::size),
      system(tagSYSTEM_CTL::size);
  SetText(salesRep.data(), tagSALESREP_CTL::reason, "Slow month end\r\nafter the upgrade\rand\nmore");
  SetText(salesRep.data(), tagSALESREP_CTL::sizing, "Two lines\r\n");
  const std::string text = CInfoReport(customer.data(), salesRep.data(), system.data(), false, false, CLocalTime()).Text();
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(text.find(": Slow month end\nafter the upgrade\nand\nmore\n"), std::string::npos) << text;
  EXPECT_NE(text.find(": Two lines\n\n\n"), std::string::npos) << text;
}

}  // namespace engine_test
