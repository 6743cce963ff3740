// Fuzzes the readers of the session files: the first input byte picks the file that the rest of
// the input replaces (a control file, or the statistic-record file), or patches the counts and
// times of the instance record; the whole reduction then runs over the session. Any outcome but
// a crash, a sanitizer report or an exception other than CReductionError is fine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CReductionEngine.h"
#include "CReductionError.h"
#include "SessionWriter.h"
#include "TestDoubles.h"

using namespace qel::reduction;
using namespace redtest;

namespace {

class QuietHost : public IReductionHost {
 public:
  void LogMessage(const std::string&) override {}
  void ReportProgressBar(int, int) override {}
  void SetFileNameText(const std::string&) override {}
};

class EmptyProfile : public IReductionProfile {
 public:
  int GetProfileInt(const std::string&, const std::string&, int d) override { return d; }
  std::string GetProfileString(const std::string&, const std::string&) override { return "Vendor"; }
  void WriteProfileInt(const std::string&, const std::string&, int) override {}
  void WriteProfileString(const std::string&, const std::string&, const std::string&) override {}
};

const std::string& Dir() {
  static const std::string dir = MakeTempDir("fuzz", true);
  return dir;
}

void FreshSession() {
  Session s;
  s.start = Utc(2026, 12, 10, 10, 0, 0);
  s.stop = Utc(2026, 12, 10, 12, 0, 0);
  s.hosts = {"h1", "h2"};
  s.databases = {"db1"};
  s.instances = {{"i1", "h1", s.start, s.stop, 4}, {"i2", "h2", s.start + 7, s.stop - 7, 1}};
  WriteControlFiles(Dir(), s);
  Bytes recs;
  const char* codes[] = {"VA01", "CL01", "SE38", ""};
  for (int i = 0; i < 4; ++i) {
    StatRecord r;
    r.user = "U" + std::to_string(i % 2);
    r.startDate = r.endDate = "20261210";
    r.startTime = "10" + std::to_string(10 + i * 7) + "00";
    r.endTime = "11" + std::to_string(10 + i * 3) + "00";
    r.tcode = codes[i];
    r.program = "ZPROG";
    r.resp = 1000000 * i;
    r.cpu = 100 * i;
    Bytes b = StatBytes(r);
    recs.insert(recs.end(), b.begin(), b.end());
  }
  WriteFile(Dir() + "i1.rec", recs);
  WriteFile(Dir() + "i2.rec", Bytes(recs.begin(), recs.begin() + 215));
}

// Long capture periods are legal up to a year but cost a large interval array each run; the
// refusal of longer ones is covered by the unit tests. Keep fuzzed periods within nine days.
void ClampSpans(Bytes& inst) {
  for (std::size_t at = 0; at + 719 <= inst.size(); at += 719) {
    std::int64_t first = static_cast<std::int32_t>(Get(inst, at + 667, 4));
    std::int64_t last = static_cast<std::int32_t>(Get(inst, at + 671, 4));
    if (last > first && last - first > 9 * 86400) Put(inst, at + 671, static_cast<std::uint32_t>(first + (last - first) % (9 * 86400)), 4);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  FreshSession();
  const Bytes rest(data + 1, data + size);
  const char* const files[] = {"i1.rec", "timezone.ctl", "customer.col", "qel.col", "system.col",
                               "database.col", "host.col", "instance.col", "customer.red", "i2.rec"};
  const unsigned pick = data[0] % 12;
  if (pick == 7) {
    Bytes inst = rest;
    ClampSpans(inst);
    WriteFile(Dir() + files[pick], inst);
  } else if (pick < 10) {
    WriteFile(Dir() + files[pick], rest);
  } else if (pick == 10) {
    // Patch the first instance record's times and counts with the input (at most 28 bytes).
    Bytes inst = ReadFile(Dir() + "instance.col");
    for (std::size_t i = 0; i < rest.size() && i < 28; ++i) inst[667 + i] = rest[i];
    ClampSpans(inst);
    WriteFile(Dir() + "instance.col", inst);
  } else {
    // Patch the system record's flags and counts.
    Bytes sys = ReadFile(Dir() + "system.col");
    for (std::size_t i = 0; i < rest.size() && i < 16; ++i) sys[104 + i] = rest[i];
    if (!rest.empty()) sys[60] = rest[0] & 1;
    WriteFile(Dir() + "system.col", sys);
  }
  QuietHost host;
  EmptyProfile profile;
  CReductionEngine engine(host, profile, nullptr);
  try {
    redtest::RunAll(engine, Dir());
  } catch (const CReductionError&) {
  }
  return 0;
}
