// Sessions reduced wherever they are taken: the Collector's zone x the hosts' zone x the reducing
// machine's zone, each over a span that holds one of the year's clock changes. Every record's
// interval is checked against its instant in UTC, worked out here from the zones' 2026 changes
// (natively checked against the system's time-zone database); a host whose clock changed in a way
// the session cannot follow is refused and said to be, never reduced into the wrong intervals.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "CReductionEngine.h"
#include "CReductionError.h"
#include "SessionWriter.h"
#include "TestDoubles.h"

namespace zone_test {

using namespace qel::reduction;
using namespace redtest;

namespace {

// A zone as the oracle knows it: its standard offset and the UTC instants of its 2026 changes,
// and as a Windows Collector writes it into timezone.ctl (n-th Sunday rules, 5 = the last).
struct Zone {
  const char* name;
  std::int32_t standard;              // seconds east of UTC
  std::int64_t daylightFrom, daylightTo;  // 0: no daylight time
  std::int32_t bias;                  // minutes west of UTC
  int dltMonth, dltWeek, dltHour, stdMonth, stdWeek, stdHour;
  std::int32_t shift = 3600;  // how far daylight time is ahead; daylightFrom after daylightTo: a southern zone
};

const std::int64_t kEuSpring = Utc(2026, 3, 29, 1, 0, 0), kEuAutumn = Utc(2026, 10, 25, 1, 0, 0);
const std::int64_t kUsSpring = Utc(2026, 3, 8, 7, 0, 0), kUsAutumn = Utc(2026, 11, 1, 6, 0, 0);

const Zone kZones[] = {
    {"UTC", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Europe/Berlin", 3600, kEuSpring, kEuAutumn, -60, 3, 5, 2, 10, 5, 3},
    {"America/New_York", -18000, kUsSpring, kUsAutumn, 300, 3, 2, 2, 11, 1, 2},
    {"Europe/London", 0, kEuSpring, kEuAutumn, 0, 3, 5, 1, 10, 5, 2},
    {"Asia/Kolkata", 19800, 0, 0, -330, 0, 0, 0, 0, 0, 0},
};

const std::int64_t kChanges[] = {kEuSpring, kEuAutumn, kUsSpring, kUsAutumn};

// A clock that changes by half an hour, in the southern summer.
const std::int64_t kLhAutumn = Utc(2026, 4, 4, 15, 0, 0), kLhSpring = Utc(2026, 10, 3, 15, 30, 0);
const Zone kLordHowe = {"Australia/Lord_Howe", 37800, kLhSpring, kLhAutumn, -630, 10, 1, 2, 4, 1, 2, 1800};

std::int64_t Offset(const Zone& z, std::int64_t utc) {
  const bool daylight = z.daylightFrom < z.daylightTo ? utc >= z.daylightFrom && utc < z.daylightTo
                                                      : utc >= z.daylightFrom || utc < z.daylightTo;
  return z.standard + (z.daylightFrom && daylight ? z.shift : 0);
}
std::int64_t Wall(const Zone& z, std::int64_t utc) { return utc + Offset(z, utc); }

// How the Collector turns a host's clock text into a time: its own local time, the first
// occurrence of a repeated hour, a skipped time with the offset before the change.
std::int64_t CollectorReads(const Zone& z, std::int64_t wall) {
  std::int64_t best = 0;
  bool found = false;
  for (std::int64_t u : {wall - z.standard - z.shift, wall - z.standard}) {
    if (Wall(z, u) == wall && (!found || u < best)) {
      best = u;
      found = true;
    }
  }
  return found ? best : wall - z.standard;
}

// Broken-down fields of wall-clock seconds (counted as if UTC).
std::tm Fields(std::int64_t wall) {
  std::time_t t = static_cast<std::time_t>(wall);
  std::tm tm{};
#ifdef _WIN32
  gmtime_s(&tm, &t);
#else
  gmtime_r(&t, &tm);
#endif
  return tm;
}

void Texts(std::int64_t wall, std::string& date, std::string& time) {
  const std::tm tm = Fields(wall);
  char d[40], h[40];
  std::snprintf(d, sizeof d, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  std::snprintf(h, sizeof h, "%02d%02d%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  date = d;
  time = h;
}

void PutTm(Bytes& b, std::size_t off, std::int64_t wall, bool daylight) {
  const std::tm tm = Fields(wall);
  const int fields[9] = {tm.tm_sec, tm.tm_min, tm.tm_hour, tm.tm_mday, tm.tm_mon, tm.tm_year, tm.tm_wday, tm.tm_yday,
                         daylight ? 1 : 0};
  for (int i = 0; i < 9; ++i) Put(b, off + 4 * i, static_cast<std::uint32_t>(fields[i]), 4);
}

void PutName(Bytes& b, std::size_t off, const std::string& name) {
  for (std::size_t i = 0; i < name.size() && i < 31; ++i) Put(b, off + 2 * i, static_cast<unsigned char>(name[i]), 2);
}

// timezone.ctl as a Windows Collector in that zone writes it at the given instant.
Bytes TimeZoneCtl(const Zone& z, std::int64_t now) {
  Bytes b(248, 0);
  const bool daylight = Offset(z, now) != z.standard;
  Put(b, 0, z.daylightFrom ? (daylight ? 2 : 1) : 0, 4);
  Put(b, 4, static_cast<std::uint32_t>(z.bias), 4);
  PutName(b, 8, std::string(z.name) + " standard");
  if (z.daylightFrom) {
    const std::uint16_t stdDate[8] = {0, static_cast<std::uint16_t>(z.stdMonth), 0, static_cast<std::uint16_t>(z.stdWeek),
                                      static_cast<std::uint16_t>(z.stdHour), 0, 0, 0};
    const std::uint16_t dltDate[8] = {0, static_cast<std::uint16_t>(z.dltMonth), 0, static_cast<std::uint16_t>(z.dltWeek),
                                      static_cast<std::uint16_t>(z.dltHour), 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
      Put(b, 72 + 2 * i, stdDate[i], 2);
      Put(b, 156 + 2 * i, dltDate[i], 2);
    }
    PutName(b, 92, std::string(z.name) + " daylight");
    Put(b, 172, static_cast<std::uint32_t>(-z.shift / 60), 4);
  }
  PutTm(b, 176, now, false);
  PutTm(b, 212, Wall(z, now), daylight);
  return b;
}

// The machine's own zone, for the reduction: natively the process's TZ, given back afterwards; a
// Windows program takes the zone it was started in (the CI runs it again under other zones), its
// C runtime following the system's zone as in the Reredav, which clears TZ at its start.
class ReducingZone {
 public:
  ReducingZone() {
    const char* tz = std::getenv("TZ");
    m_had = tz != nullptr;
    if (tz) m_saved = tz;
  }
  ~ReducingZone() {
#ifndef _WIN32
    if (m_had) {
      setenv("TZ", m_saved.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
#endif
  }
  // False where the zone cannot be changed in the process.
  bool Set(const char* name) {
#ifdef _WIN32
    (void)name;
    _putenv("TZ=");
    _tzset();
    return false;
#else
    setenv("TZ", name, 1);
    tzset();
    return true;
#endif
  }

 private:
  bool m_had = false;
  std::string m_saved;
};

// One capture: reads every 15 minutes from 20 s after the start, one record in each 5-minute
// interval, and in each read the "batch step" records first, as the Collector appends them.
struct Capture {
  std::int64_t start = 0, stop = 0, firstRead = 0, lastRead = 0;
  struct Record {
    std::int64_t start, end;
    int figure;
  };
  std::vector<Record> records;  // in file order
};

Capture Around(std::int64_t change) {
  Capture c;
  c.start = change - 4 * 3600 - 7 * 60;
  c.stop = change + 4 * 3600 + 2 * 60;
  c.firstRead = c.start + 20;
  std::int64_t read = c.firstRead;
  while (read + 900 <= c.stop - 60) read += 900;
  c.lastRead = read;
  const std::int64_t aligned = (c.firstRead / 300 + 1) * 300;
  std::vector<Capture::Record> all;
  for (int k = 0;; ++k) {
    const std::int64_t end = aligned + k * 300 + 40 + (k * 53) % 200;
    if (end > c.lastRead) break;
    all.push_back({end - (5 + k % 20), end, k + 1});
  }
  for (std::int64_t from = c.firstRead; from < c.lastRead; from += 900) {
    for (int batch = 1; batch >= 0; --batch)
      for (const Capture::Record& r : all)
        if (r.end > from && r.end <= from + 900 && (r.figure % 3 == 0) == (batch == 1)) c.records.push_back(r);
  }
  return c;
}

std::string WriteSession(const Zone& collector, const Zone& host, const Capture& c) {
  const std::string dir = MakeTempDir("zone", true);
  Session s;
  s.start = c.start;
  s.stop = c.stop;
  s.dedicated = 0;
  s.hosts = {"hzone"};
  s.hostZone = std::to_string(host.standard);
  s.hostDaylight = Offset(host, c.firstRead) != host.standard ? "X" : "";
  s.timeZone = TimeZoneCtl(collector, c.stop + 5);
  const std::int64_t first = CollectorReads(collector, Wall(host, c.firstRead));
  const std::int64_t last = CollectorReads(collector, Wall(host, c.lastRead + 1));
  s.instances = {{"izone_00", "hzone", first, last, static_cast<std::int64_t>(c.records.size())}};
  WriteControlFiles(dir, s);
  Bytes recs;
  for (const Capture::Record& r : c.records) {
    StatRecord st;
    st.user = "U" + std::to_string(r.figure % 7);
    Texts(Wall(host, r.start), st.startDate, st.startTime);
    Texts(Wall(host, r.end), st.endDate, st.endTime);
    st.tcode = "VA01";
    st.program = "SAPMV45A";
    st.resp = (r.end - r.start) * 1000000;
    st.cpu = r.figure;
    Bytes b = StatBytes(st);
    recs.insert(recs.end(), b.begin(), b.end());
  }
  WriteFile(dir + "izone_00.rec", recs);
  return dir;
}

struct Outcome {
  std::vector<std::string> leftOut;
  std::map<std::string, Bytes> files;
};

const char* const kOutputs[] = {"izone_00.sta", "izone_00.usr", "SD.txn", "module.ctl", "instance.red",
                                "host.red", "system.red", "info.txt"};

Outcome Reduce(const std::string& dir) {
  Reduction run(dir);
  Outcome o;
  o.leftOut = run.engine.LeftOut();
  for (const char* name : kOutputs)
    if (FileExists(dir + name)) o.files[name] = ReadFile(dir + name);
  return o;
}

// The host's clock keeps one offset over the capture, or follows rules the session holds.
bool Followable(const Zone& collector, const Zone& host, const Capture& c) {
  return &collector == &host || Offset(host, c.start - 3600) == Offset(host, c.stop + 3600);
}

std::string ZoneCase(const Zone& collector, const Zone& host, std::int64_t change) {
  return std::string("Collector ") + collector.name + ", host " + host.name + ", change at " + std::to_string(change);
}

// Each record alone in the interval of its instant (one record per interval, so a repeated hour
// merged or a shifted record shows).
void ExpectEachAlone(const Capture& c, const Outcome& o) {
  std::map<std::int64_t, int> want;  // interval start -> the figure of its one record
  for (const Capture::Record& r : c.records) want[(r.start / 300 + 1) * 300] = r.figure;
  std::map<std::int64_t, std::pair<std::uint64_t, std::uint64_t>> got;  // records, sum of figures
  const auto sta = o.files.find("izone_00.sta");
  const Bytes none;
  const Bytes& b = sta != o.files.end() ? sta->second : none;
  for (std::size_t at = 0; at + 3156 <= b.size(); at += 3156)
    got[static_cast<std::int32_t>(Get(b, at, 4))] = {Get(b, at + 3140, 8), Get(b, at + 3124, 8)};
  std::size_t placed = 0;
  for (const auto& [start, figure] : want) {
    auto it = got.find(start);
    if (it != got.end() && it->second.first == 1 && it->second.second == static_cast<std::uint64_t>(figure)) ++placed;
  }
  EXPECT_EQ(placed, want.size()) << placed << " of " << want.size()
                                 << " records alone in the interval of their instant; " << got.size()
                                 << " intervals written";
}

}  // namespace

#ifndef _WIN32
// The oracle's offsets are those of the system's time-zone database, every half hour of 2026.
TEST(ZoneOracle, AgreesWithTheTimeZoneDatabase) {
  ReducingZone machine;
  std::vector<Zone> zones(std::begin(kZones), std::end(kZones));
  zones.push_back(kLordHowe);
  for (const Zone& z : zones) {
    machine.Set(z.name);
    for (std::int64_t t = Utc(2026, 1, 1, 0, 0, 0); t < Utc(2027, 1, 1, 0, 0, 0); t += 1800) {
      std::time_t tt = static_cast<std::time_t>(t);
      std::tm tm{};
      localtime_r(&tt, &tm);
      ASSERT_EQ(tm.tm_gmtoff, Offset(z, t)) << z.name << " at " << t;
    }
  }
}
#endif

// Every combination: a followable host's records each in the interval of their UTC instant (one
// record per interval, so a repeated hour merged or a shifted record shows), the same bytes
// whatever the reducing machine's zone; any other host left out with a message.
TEST(Zones, EveryRecordInTheIntervalOfItsInstant) {
  int reduced = 0, refused = 0;
  ReducingZone machine;
  for (std::int64_t change : kChanges) {
    const Capture c = Around(change);
    for (const Zone& collector : kZones) {
      for (const Zone& host : kZones) {
        SCOPED_TRACE(ZoneCase(collector, host, change));
        std::vector<Outcome> outcomes;
        for (const Zone& reducing : kZones) {
          const bool set = machine.Set(reducing.name);
          SCOPED_TRACE(std::string("reduced in ") + (set ? reducing.name : "the process's zone"));
          const std::string dir = WriteSession(collector, host, c);
          try {
            outcomes.push_back(Reduce(dir));
          } catch (const CReductionError& e) {
            ADD_FAILURE() << e.what();
            outcomes.emplace_back();
          }
          if (!set) break;
        }
        const Outcome& o = outcomes.front();
        for (std::size_t i = 1; i < outcomes.size(); ++i) {
          EXPECT_EQ(outcomes[i].leftOut, o.leftOut) << "reduced in " << kZones[i].name;
          for (const auto& [name, bytes] : o.files)
            EXPECT_TRUE(outcomes[i].files[name] == bytes) << name << " differs when reduced in " << kZones[i].name;
        }
        if (!Followable(collector, host, c)) {
          ++refused;
          EXPECT_EQ(o.files.count("izone_00.sta"), 0u) << "the host's records reduced";
          EXPECT_EQ(o.leftOut.size(), 1u);
          for (const std::string& line : o.leftOut) {
            EXPECT_NE(line.find("hzone"), std::string::npos) << line;
            EXPECT_NE(line.find("not reduced"), std::string::npos) << line;
          }
          continue;
        }
        ++reduced;
        EXPECT_TRUE(o.leftOut.empty()) << (o.leftOut.empty() ? "" : o.leftOut[0]);
        ExpectEachAlone(c, o);
      }
    }
  }
  // The matrix holds both kinds.
  EXPECT_GT(reduced, 0);
  EXPECT_GT(refused, 0);
}

// An instance whose reads ended hours before the capture did (its server went down) still has
// its records reduced where its host's clock cannot have changed; where it may have (a change of
// the Collector's clock in the capture, a host on daylight time in another zone) the end cannot
// show whether it did, and the instance is left out with its reason.
TEST(Zones, AnInstanceReadUntilHoursBeforeTheStop) {
  const Zone& utc = kZones[0];
  const Zone& berlin = kZones[1];
  const Zone& kolkata = kZones[4];
  struct Case {
    const Zone &collector, &host;
    std::int64_t around;
    bool reduced;
  } cases[] = {
      {berlin, berlin, Utc(2026, 6, 15, 12, 0, 0), true},  // no change in the capture
      {kolkata, utc, kEuSpring, true},                     // nor in either zone
      {berlin, kolkata, kEuAutumn, true},                  // the host keeps its offset
      {berlin, berlin, kEuAutumn, false},                  // the Collector's clock changed
      {berlin, berlin, kEuSpring, false},                  // forward, too
      {utc, berlin, Utc(2026, 6, 15, 12, 0, 0), false},    // a host on daylight time elsewhere
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(ZoneCase(k.collector, k.host, k.around));
    Capture c = Around(k.around);
    c.lastRead -= 3 * 3600;
    std::vector<Capture::Record> kept;
    for (const Capture::Record& r : c.records)
      if (r.end <= c.lastRead) kept.push_back(r);
    c.records = kept;
    const Outcome o = Reduce(WriteSession(k.collector, k.host, c));
    EXPECT_EQ(o.files.count("izone_00.sta") == 1, k.reduced);
    EXPECT_EQ(o.leftOut.empty(), k.reduced) << (o.leftOut.empty() ? "" : o.leftOut[0]);
    if (k.reduced) EXPECT_EQ(o.files.at("izone_00.sta").size(), c.records.size() * 3156);
  }
}

// A clock that changes by half an hour repeats half an hour: each pass keeps its intervals, though
// each read's batch steps come before its other records, so a record's neighbour in the file may
// be a quarter of an hour from it, half the time the clock shows twice.
TEST(Zones, AHalfHourChange) {
  for (std::int64_t change : {kLhAutumn, kLhSpring}) {
    SCOPED_TRACE(ZoneCase(kLordHowe, kLordHowe, change));
    const Capture c = Around(change);
    ExpectEachAlone(c, Reduce(WriteSession(kLordHowe, kLordHowe, c)));
  }
}

// A host with no records for a while next to the hour its clock shows twice: whether the records
// beside the quiet stretch are of the first or the second pass, their times cannot say (an hour's
// gap lies before them or after them either way). Every record lands in the interval of its
// instant, or the instance is said to be uncertain there; a quiet stretch away from the change
// or shorter than a read's window is no cause to say so.
TEST(Zones, AQuietStretchBesideTheRepeatedHour) {
  const Zone& berlin = kZones[1];
  const Zone& newYork = kZones[2];
  const Zone& london = kZones[3];
  struct Case {
    const Zone& zone;
    std::int64_t change;
    std::int64_t from, to;  // no record ends between change + from and change + to
    bool spoken;            // the uncertainty must be said
  } cases[] = {
      {berlin, kEuAutumn, -1800, 1800, true},   // the first pass's last half, the second's first
      {berlin, kEuAutumn, -4200, 0, true},      // the first pass
      {berlin, kEuAutumn, 0, 3600, true},       // the second pass
      {newYork, kUsAutumn, -1800, 1800, true},
      {london, kEuAutumn, -4200, 0, true},
      {kLordHowe, kLhAutumn, -1200, 600, true},
      {kLordHowe, kLhAutumn, 0, 1800, true},
      {berlin, kEuAutumn, -4 * 3600, -3 * 3600, false},  // hours before the change
      {berlin, kEuAutumn, -1800, -1400, false},           // shorter than a read's window
      {berlin, kEuSpring, -1800, 1800, false},            // a skipped hour repeats nothing
      {london, Utc(2026, 6, 15, 1, 0, 0), -1800, 1800, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(ZoneCase(k.zone, k.zone, k.change) + ", quiet " + std::to_string(k.from) + " to " +
                 std::to_string(k.to));
    Capture c = Around(k.change);
    std::vector<Capture::Record> kept;
    for (const Capture::Record& r : c.records)
      if (r.end < k.change + k.from || r.end > k.change + k.to) kept.push_back(r);
    c.records = kept;
    const Outcome o = Reduce(WriteSession(k.zone, k.zone, c));
    ASSERT_EQ(o.files.count("izone_00.sta"), 1u);
    bool said = false;
    for (const std::string& line : o.leftOut) said = said || line.find("twice") != std::string::npos;
    if (k.spoken) {
      if (!said) ExpectEachAlone(c, o);
    } else {
      EXPECT_FALSE(said) << o.leftOut[0];
      EXPECT_TRUE(o.leftOut.empty()) << o.leftOut[0];
      ExpectEachAlone(c, o);
    }
  }
}

}  // namespace zone_test
