// A small session whose reduction was worked out by hand: records within one interval, across
// two and three intervals, a record cut at the capture start, a zero span, the 'CA' carry, task
// types outside the table, SE38 with a Z program, output values 5000 and 5001, "-1" figures, an
// empty interval and records past the last interval. Every output file must equal its golden
// byte for byte; the goldens were produced by the independent Python oracle.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CReductionEngine.h"
#include "CReductionError.h"
#include "SessionWriter.h"
#include "TestDoubles.h"

namespace fixture_test {

using namespace qel::reduction;
using namespace redtest;

namespace {

std::string SourceDir() {
  std::string dir = RED_TEST_DIR;
#ifdef _WIN32
  if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;
#endif
  return dir + "/";
}

const std::string kDay = "20261210";

StatRecord Rec(const std::string& user, const std::string& from, const std::string& to, const std::string& tcode,
               const std::string& program, int task, std::int64_t resp, std::int32_t cpu, std::int32_t output = 100,
               std::int32_t readdirti = 0) {
  StatRecord r;
  r.user = user;
  r.startDate = r.endDate = kDay;
  r.startTime = from;
  r.endTime = to;
  r.tcode = tcode;
  r.program = program;
  r.taskType = task;
  r.resp = resp;
  r.cpu = cpu;
  r.output = output;
  r.times[0] = readdirti;
  return r;
}

std::vector<StatRecord> FixtureRecords() {
  std::vector<StatRecord> r;
  r.push_back(Rec("USERA", "100800", "100900", "VA01", "SAPMV45A", 1, 60000000, 1000, 100, 100));  // one interval
  StatRecord two = Rec("USERA", "101300", "101700", "ME21", "SAPMM06E", 1, 240000000, 900);       // two intervals
  two.times[3] = 300;
  r.push_back(two);
  StatRecord three = Rec("USERB", "101400", "102200", "FB01", "SAPMF05A", 2, -1, 8000);  // three intervals
  three.times[2] = 1600;
  r.push_back(three);
  StatRecord cut = Rec("USERB", "100500", "100900", "PA30", "SAPMP50A", 1, 0, 800);  // starts before the capture
  cut.times[4] = 1600;
  r.push_back(cut);
  StatRecord zero = Rec("USERC", "101640", "101640", "SM50", "SAPMSM50", 1, 0, 77, 5000);  // zero span, 5000
  zero.times[5] = 33;
  r.push_back(zero);
  r.push_back(Rec("USERC", "101640", "101640", "SM66", "SAPMSM66", 1, 0, 10, 5001));  // 5001: class 2
  r.push_back(Rec("USERD", "102100", "102130", "CL01", "SAPLCLFM", 2, 0, 1));          // CA, first: OT
  r.push_back(Rec("USERD", "102100", "102130", "VA03", "SAPMV45A", 2, 0, 1));
  r.push_back(Rec("USERD", "102100", "102130", "CT04", "SAPLCTMS", 2, 0, 1));  // CA after SD: SD
  r.push_back(Rec("USERE", "101800", "101810", "VA02", "sapmv45a", 9, 5000000, 20));    // task 9
  r.push_back(Rec("USERE", "101800", "101810", "VA02", "SAPMV45A", 254, 5000000, 20));  // task 254
  r.push_back(Rec("USERE", "101800", "101802", "SE38", "ZREPORT01", 1, 2000000, 5));    // Z program: class 1
  r.push_back(Rec("", "101800", "101802", "VA01", "SAPMV45A", 1, 2000000, 999));        // no user: skipped
  StatRecord batch = Rec("USERE", "101800", "101805", "", "RSPARAM", 4, -1, -1, -1);   // batch step, all -1
  for (std::int32_t& t : batch.times) t = -1;
  r.push_back(batch);
  r.push_back(Rec("USERE", "101800", "101801", "", "SAPMYABC", 1, 1000000, 7));  // 'Y' at the fifth place
  r.push_back(Rec("USERF", "102400", "102800", "VA01", "SAPMV45A", 1, 0, 1600));  // 10:25 and 10:30
  r.push_back(Rec("USERF", "102600", "102630", "VA01", "SAPMV45A", 1, 30000000, 50));
  r.push_back(Rec("USERF", "103800", "105400", "SM50", "SAPMSM50", 2, 0, 1600));  // runs past the last interval
  r.push_back(Rec("USERF", "105500", "105510", "VA01", "SAPMV45A", 1, 0, 3));      // after the last interval
  r.push_back(Rec("USERE", "105600", "105605", "ZFI01", "SAPLZZ", 1, 0, 4));       // customer code, unclassified
  return r;
}

Session FixtureSession() {
  Session s;
  s.start = Utc(2026, 12, 10, 10, 7, 0);
  s.stop = Utc(2026, 12, 10, 10, 46, 30);
  s.hosts = {"hpsap01"};
  s.databases = {"hpdb01"};
  Instance a{"hpsap01_PRD_00", "hpsap01", Utc(2026, 12, 10, 10, 7, 30), Utc(2026, 12, 10, 10, 46, 10), 20};
  Instance empty{"hpsap01_PRD_01", "hpsap01", Utc(2026, 12, 10, 10, 7, 30), Utc(2026, 12, 10, 10, 46, 10), 0};
  Instance bad{"hpsap01_PRD_02", "hpsap01", 0, Utc(2026, 12, 10, 10, 46, 10), 5};
  s.instances = {a, empty, bad};
  return s;
}

std::string WriteFixture() {
  std::string dir = MakeTempDir("fixture");
  WriteControlFiles(dir, FixtureSession());
  Bytes recs;
  for (const StatRecord& r : FixtureRecords()) {
    Bytes b = StatBytes(r);
    recs.insert(recs.end(), b.begin(), b.end());
  }
  WriteFile(dir + "hpsap01_PRD_00.rec", recs);
  return dir;
}

const char* const kOutputs[] = {"hpsap01_PRD_00.sta", "hpsap01_PRD_00.usr", "BC.txn", "FI.txn", "MM.txn",
                                "OT.txn", "PA.txn", "SD.txn", "utxn.txt", "module.ctl", "customer.red",
                                "qel.red", "system.red", "database.red", "host.red", "instance.red", "info.txt"};

Bytes Normalised(Bytes b, const std::string& name) {
  if (name.size() > 4 && name.substr(name.size() - 4) == ".txt") {
    Bytes out;
    for (std::size_t i = 0; i < b.size(); ++i)
      if (!(b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n')) out.push_back(b[i]);
    return out;
  }
  return b;
}

// The reduction reads no zone of the machine: the fixture runs in whatever zone the process has.
class Fixture : public ::testing::Test {};

// Column indexes in the .sta blocks.
enum { FI = 1, SD = 8, MM = 9, PM = 12, PA = 17, BC = 21, OT = 23 };

struct Block {
  int interval;  // index among the instance's intervals (10:10 = 0 ... 10:50 = 8)
  int column, cls;
  std::uint64_t a, b, records, c, countC;
};

// Worked out by hand from the records above (intervals 10:10, 10:15, ..., 10:50).
const Block kExpected[] = {
    {0, SD, 0, 1000, 100, 1, 60000000, 1},   // within one interval: full figures
    {0, PA, 0, 300, 600, 1, 0, 1},           // cut at 10:07:30: 90 of 240 s
    {1, MM, 0, 450, 150, 1, 0, 0},           // two intervals: 120 of 240 s each
    {1, FI, 0, 1000, 200, 1, 0, 0},          // three intervals: 60, 300, 120 of 480 s
    {2, MM, 0, 450, 150, 1, 240000000, 1},
    {2, FI, 0, 5000, 1000, 1, 0, 0},
    {2, BC, 0, 77, 33, 2, 0, 2},             // zero span (value 5000) and the all "-1" batch step
    {2, BC, 2, 10, 0, 1, 0, 1},              // value 5001
    {2, SD, 0, 40, 0, 2, 0, 2},              // task types 9 and 254
    {2, OT, 1, 12, 0, 2, 3000000, 2},        // SE38 with ZREPORT01, SAPMYABC
    {3, OT, 0, 1, 0, 1, 0, 1},               // CL01 as the user's first record: OT
    {3, SD, 0, 402, 0, 3, 0, 2},             // VA03, CT04 carried as SD, 60 of 240 s of VA01
    {3, FI, 0, 2000, 400, 1, 0, 1},
    {4, SD, 0, 1250, 0, 2, 30000000, 2},
    {6, BC, 0, 200, 0, 1, 0, 0},             // 120 of 960 s
    {7, BC, 0, 500, 0, 1, 0, 0},
    {8, BC, 0, 500, 0, 1, 0, 0},             // the intervals run out: no count C
};

}  // namespace

TEST_F(Fixture, HandComputedIntervalsAndGoldens) {
  if (const char* keep = std::getenv("QEL_RED_WRITE_FIXTURE")) {
    // Writes the fixture session only, into the directory named (the test's own goes when it
    // ends), for the oracle to make the goldens from.
    std::string dir = WriteFixture();
    std::filesystem::create_directories(keep);
    std::filesystem::copy(dir.substr(0, dir.size() - 1), keep,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::printf("fixture session written to %s\n", keep);
    return;
  }
  const std::string dir = WriteFixture();
  Reduction run(dir);

  // Intervals 10:10 to 10:50; 10:35 has no record and is not written.
  Bytes sta = ReadFile(dir + "hpsap01_PRD_00.sta");
  ASSERT_EQ(sta.size(), 8u * 3156u);
  std::map<std::int64_t, std::size_t> byStart;
  for (std::size_t i = 0; i < 8; ++i) byStart[static_cast<std::int64_t>(Get(sta, i * 3156, 4))] = i * 3156;
  const std::int64_t first = Utc(2026, 12, 10, 10, 10, 0);
  EXPECT_EQ(byStart.count(first + 5 * 300), 0u);
  std::map<std::pair<int, int>, std::uint64_t> expectedRecords;
  for (const Block& e : kExpected) {
    SCOPED_TRACE("interval " + std::to_string(e.interval) + " column " + std::to_string(e.column));
    ASSERT_EQ(byStart.count(first + e.interval * 300), 1u);
    std::size_t at = byStart[first + e.interval * 300] + 4 + (e.column * 3 + e.cls) * 40;
    EXPECT_EQ(Get(sta, at, 8), e.a);
    EXPECT_EQ(Get(sta, at + 8, 8), e.b);
    EXPECT_EQ(Get(sta, at + 16, 8), e.records);
    EXPECT_EQ(Get(sta, at + 24, 8), e.c);
    EXPECT_EQ(Get(sta, at + 32, 8), e.countC);
    expectedRecords[{e.interval, 0}] += e.records;
  }
  for (const auto& [start, at] : byStart) {
    int interval = static_cast<int>((start - first) / 300);
    EXPECT_EQ(Get(sta, at + 3140, 8), (expectedRecords[{interval, 0}])) << "interval " << interval;
  }

  // Instance records: rounded interval times and the reduced files' sizes and counts.
  Bytes inst = ReadFile(dir + "instance.red");
  ASSERT_EQ(inst.size(), 3u * 719u);
  EXPECT_EQ(Get(inst, 675, 4), static_cast<std::uint64_t>(first));
  EXPECT_EQ(Get(inst, 679, 4), static_cast<std::uint64_t>(first + 8 * 300));
  EXPECT_EQ(Get(inst, 695, 4), 3156u);
  EXPECT_EQ(Get(inst, 699, 4), 8u);
  EXPECT_EQ(Get(inst, 703, 4), 120u);
  EXPECT_EQ(Get(inst, 707, 4), 15u);
  // The empty instance and the refused one keep what they had.
  EXPECT_EQ(Get(inst, 719 + 695, 16), 0u);
  EXPECT_EQ(Get(inst, 2 * 719 + 695, 16), 0u);
  EXPECT_FALSE(FileExists(dir + "hpsap01_PRD_01.sta"));
  EXPECT_FALSE(FileExists(dir + "hpsap01_PRD_02.sta"));
  EXPECT_TRUE(run.host.Logged("hpsap01_PRD_02: capture period not plausible"));
  ASSERT_EQ(run.engine.LeftOut().size(), 1u);  // the refused one is left out, and info.txt says so
  EXPECT_EQ(run.engine.LeftOut()[0].rfind("hpsap01_PRD_02.rec: capture period not plausible", 0), 0u);

  // Users: USERB's intervals stay in the order they were met (10:15, 10:20, 10:25, then 10:10).
  Bytes usr = ReadFile(dir + "hpsap01_PRD_00.usr");
  ASSERT_EQ(usr.size(), 15u * 120u);
  std::vector<std::pair<std::string, std::int64_t>> seen;
  for (std::size_t i = 0; i < usr.size(); i += 120)
    seen.emplace_back(std::string(reinterpret_cast<const char*>(&usr[i + 4])), static_cast<std::int64_t>(Get(usr, i, 4)));
  const std::vector<std::pair<std::string, std::int64_t>> users = {
      {"USERA", first}, {"USERA", first + 300}, {"USERA", first + 600},
      {"USERB", first + 300}, {"USERB", first + 600}, {"USERB", first + 900}, {"USERB", first},
      {"USERC", first + 600}, {"USERD", first + 900}, {"USERE", first + 600},
      {"USERF", first + 900}, {"USERF", first + 1200}, {"USERF", first + 1800}, {"USERF", first + 2100},
      {"USERF", first + 2400}};
  EXPECT_EQ(seen, users);

  // utxn.txt: unclassified transactions outside the customer namespace only.
  Bytes utxn = Normalised(ReadFile(dir + "utxn.txt"), "utxn.txt");
  EXPECT_EQ(std::string(utxn.begin(), utxn.end()), ":SAPMYABC\nCL01:SAPLCLFM\n");

  // module.ctl: six modules, in code order, with their transaction counts.
  Bytes ctl = ReadFile(dir + "module.ctl");
  ASSERT_EQ(ctl.size(), 6u * 12u);
  const std::vector<std::pair<std::string, std::uint64_t>> modules = {
      {"BC", 3}, {"FI", 1}, {"MM", 1}, {"OT", 4}, {"PA", 1}, {"SD", 4}};
  for (std::size_t i = 0; i < modules.size(); ++i) {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&ctl[i * 12])), modules[i].first);
    EXPECT_EQ(Get(ctl, i * 12 + 4, 4), 312u);
    EXPECT_EQ(Get(ctl, i * 12 + 8, 4), modules[i].second);
  }
  EXPECT_EQ(Get(ReadFile(dir + "system.red"), 116, 4), 6u);

  // Every output equals its golden.
  for (const char* name : kOutputs) {
    SCOPED_TRACE(name);
    Bytes got = Normalised(ReadFile(dir + name), name);
    Bytes want = ReadFile(SourceDir() + "golden/fixture/" + name);
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(got == want) << "sizes " << got.size() << " and " << want.size();
  }
}

// The six database times of a record are added in 64 bits: three of them at the 32-bit maximum
// reach the interval's sum whole.
TEST_F(Fixture, DatabaseTimesAddUpBeyondThirtyTwoBits) {
  const std::string dir = MakeTempDir("dbtimes");
  WriteControlFiles(dir, FixtureSession());
  StatRecord r = Rec("USERA", "100800", "100900", "VA01", "SAPMV45A", 1, 60000000, 1000);
  r.times[0] = r.times[2] = r.times[5] = 0x7FFFFFFF;
  WriteFile(dir + "hpsap01_PRD_00.rec", StatBytes(r));
  Reduction run(dir);
  Bytes sta = ReadFile(dir + "hpsap01_PRD_00.sta");
  ASSERT_EQ(sta.size(), 3156u);
  std::uint64_t sumB = 0;
  for (std::size_t block = 0; 4 + (block + 1) * 40 <= 3140; ++block) sumB += Get(sta, 4 + block * 40 + 8, 8);
  EXPECT_EQ(sumB, 3ull * 0x7FFFFFFF);
}

TEST_F(Fixture, SecondRunReadsRedFilesAndRewritesThemUnchanged) {
  const std::string dir = WriteFixture();
  RecordingHost host;
  MapProfile profile;
  std::atomic<bool> stop{false};
  CReductionEngine engine(host, profile, &stop);
  RunAll(engine, dir);
  std::map<std::string, Bytes> firstRun;
  for (const char* name : kOutputs) firstRun[name] = ReadFile(dir + name);
  const std::uint64_t total = engine.RunTotal();
  const std::size_t progressMessages = host.progress.size();

  // Same engine again (its run counters start afresh), then a fresh engine and profile.
  RunAll(engine, dir);
  EXPECT_EQ(engine.RunTotal(), total);
  EXPECT_EQ(host.progress.size(), 2 * progressMessages);
  for (const char* name : kOutputs) EXPECT_TRUE(ReadFile(dir + name) == firstRun[name]) << name;

  RecordingHost host2;
  CReductionEngine again(host2, profile, &stop);
  RunAll(again, dir);
  for (const char* name : kOutputs) EXPECT_TRUE(ReadFile(dir + name) == firstRun[name]) << name;
}

}  // namespace fixture_test
