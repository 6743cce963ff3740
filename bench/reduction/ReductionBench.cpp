// Reduction benchmark: generates a session (by default 5,000,000 records, 1,000 users, 5,000
// transactions, 7 days, 4 instances) unless the directory already holds one, then times
//   1. a plain sequential read of the .rec files (the floor),
//   2. the full reduction (control files, records, .sta/.usr/.txn/utxn.txt/module.ctl, .red, info.txt),
// and counts the heap allocations made while reducing; it prints the process's peak memory.
//   reduction_bench [--dir DIR] [--records N] [--users U] [--transactions T] [--days D]
//                   [--instances I] [--workers W]
// bench/reduction/compare.py runs it against an earlier build, one worker against several,
// and the Windows build under Wine against the native one, all on one session.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "CReductionEngine.h"
#include "CReductionError.h"
#include "CSessionFile.h"
#include "ModuleTables.h"

#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#endif

using namespace qel::reduction;

// Counting allocator: every operator new in the process goes through here.
static std::atomic<unsigned long long> g_allocations{0};
// Relaxed order is enough, since only the total matters and no other data is published through the
// counter. A request for 0 bytes asks malloc for 1, because malloc(0) may return null, which would
// be taken here for lack of memory.
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc and so must go back through free; both
// forms have to be replaced along with it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string dir;
  long long records = 5000000;
  int users = 1000;
  int transactions = 5000;
  int days = 7;
  int instances = 4;
  unsigned workers = 0;  // 0: the engine's default
};

// Progress and file names are dropped so that showing them adds nothing to the measured times; log
// messages still reach stderr.
class NullHost : public IReductionHost {
 public:
  void LogMessage(const std::string& text) override { std::fprintf(stderr, "  log: %s\n", text.c_str()); }
  void ReportProgressBar(int, int) override {}
  void SetFileNameText(const std::string&) override {}
};

// Answers every number with the caller's own default and every string with an empty one, and
// stores nothing, so settings kept on the machine cannot change a run.
class NullProfile : public IReductionProfile {
 public:
  int GetProfileInt(const std::string&, const std::string&, int d) override { return d; }
  std::string GetProfileString(const std::string&, const std::string&) override { return {}; }
  void WriteProfileInt(const std::string&, const std::string&, int) override {}
  void WriteProfileString(const std::string&, const std::string&, const std::string&) override {}
};

// Stores the low width bytes of v, lowest first, whatever the machine's byte order: 2701 (0xA8D)
// in 4 bytes becomes 8D 0A 00 00. Higher bytes are cut off.
void Put(unsigned char* p, std::uint64_t v, int width) {
  for (int i = 0; i < width; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
// Pads with zeros and cuts at width. A text that fills the field has no terminating zero, so
// readers must stop at the width.
void Text(unsigned char* p, const std::string& s, std::size_t width) {
  std::memset(p, 0, width);
  std::memcpy(p, s.data(), std::min(width, s.size()));
}
void WriteBytes(const std::string& path, const std::vector<unsigned char>& data) {
  CSessionFile f(path, CSessionFile::CreateBinary);
  f.Write(data.data(), data.size());
  f.Close();
}

// Splits seconds since 1970 (UTC, not negative) into YYYYMMDD and HHMMSS. The year is counted from
// March, which puts the leap day last. For 1796860800, days is 20797, then 740265 after the shift;
// era 5, doe 9780, yoe 26, doy 284 and mp 9 give day 10, month 12, year 2026.
void DateTime(std::int64_t t, char (&date)[16], char (&time)[16]) {
  std::int64_t days = t / 86400, secs = t % 86400;
  // civil from days
  days += 719468;
  std::int64_t era = days / 146097, doe = days - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = yoe + era * 400, doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153, d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
  // January and February end the March-based year, so they belong to the next calendar year.
  y += m <= 2;
  std::snprintf(date, sizeof date, "%04d%02d%02d", static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
  std::snprintf(time, sizeof time, "%02d%02d%02d", static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                static_cast<int>(secs % 60));
}

// Writes the control files, then one .rec file per instance, and instance.col after them, because
// main takes that file as the sign of a finished session: a run broken off earlier is generated
// anew. The fixed seed makes the same options give the same records, so runs can be compared;
// adding or moving a draw changes all that follow.
void Generate(const Options& o) {
  std::printf("generating %lld records, %d users, %d transactions, %d days in %s\n", o.records, o.users,
              o.transactions, o.days, o.dir.c_str());
  std::mt19937_64 rnd(42);
  const std::int64_t first = 1796860800 + 450;  // 2026-12-10 00:07:30 UTC
  const std::int64_t last = first + o.days * 86400LL;
  // Control files.
  std::vector<unsigned char> tz(248, 0), cu(832, 0), q(1184, 0), sys(120, 0), host(175, 0), inst;
  Put(&sys[0], 2701, 4);
  Text(&sys[4], "PRD", 8);
  Text(&sys[12], "46C", 4);
  Put(&sys[92], 0xFFFFFFFFu, 4);
  Put(&sys[96], first, 4);
  Put(&sys[100], last, 4);
  Put(&sys[108], 1, 4);
  Put(&sys[112], o.instances, 4);
  Text(&host[0], "app01", 20);
  WriteBytes(o.dir + "timezone.ctl", tz);
  WriteBytes(o.dir + "customer.col", cu);
  WriteBytes(o.dir + "qel.col", q);
  WriteBytes(o.dir + "system.col", sys);
  WriteBytes(o.dir + "host.col", host);
  // Transactions drawn from the tables, plus customer and unknown ones.
  std::vector<std::pair<std::string, std::string>> pairs;
  // Seven of ten pairs keep the names drawn from the tables. The others follow i: 7 gives
  // transaction Z7, 8 an empty transaction with its program kept, 9 gives SE38 with program ZREP9.
  for (int i = 0; i < o.transactions; ++i) {
    std::string t = g_transactionTable[rnd() % g_transactionTableCount].key;
    std::string p = g_programTable[rnd() % g_programTableCount].key;
    switch (i % 10) {
      case 7: t = "Z" + std::to_string(i); break;
      case 8: t.clear(); break;
      case 9: t = "SE38"; p = "ZREP" + std::to_string(i); break;
      default: break;
    }
    pairs.emplace_back(t, p);
  }
  const long long per = o.records / o.instances;
  for (int n = 0; n < o.instances; ++n) {
    // The last instance takes the remainder, so the counts add up to o.records: 10 records on 3
    // instances are 3, 3 and 4.
    const long long count = n == o.instances - 1 ? o.records - per * (o.instances - 1) : per;
    // The same name goes into the instance entry and the file name; main reads it back from the
    // entry to find the .rec file.
    const std::string name = "app01_PRD_0" + std::to_string(n);
    std::vector<unsigned char> rec(719, 0);
    Text(&rec[0], name, 20);
    Text(&rec[20], "app01", 20);
    Put(&rec[667], first, 4);
    Put(&rec[671], last, 4);
    // The length of one record, which must agree with the size of r and the block sizes below.
    Put(&rec[683], 215, 4);
    Put(&rec[687], count, 8);
    inst.insert(inst.end(), rec.begin(), rec.end());
    CSessionFile f(o.dir + name + ".rec", CSessionFile::CreateBinary);
    std::vector<unsigned char> block;
    block.reserve(215 * 4096);
    // Seconds between two starts, as a fraction: 1,250,000 records over 7 days are 0.48384 s
    // apart. Starts therefore never go backwards within a file.
    const double step = static_cast<double>(last - first) / static_cast<double>(count);
    for (long long i = 0; i < count; ++i) {
      unsigned char r[215] = {};
      // The 30 seconds taken off let the first records start before the instance's range: record 0
      // starts at 00:07:00, the range at 00:07:30.
      std::int64_t start = first + static_cast<std::int64_t>(step * i) - 30;
      // About one record in a hundred may last up to 1799 seconds, the others 0 to 19.
      std::int64_t span = static_cast<std::int64_t>(rnd() % 100 == 0 ? rnd() % 1800 : rnd() % 20);
      char d[16], t[16];
      Text(r, "U" + std::to_string(rnd() % o.users), 12);
      DateTime(start, d, t);
      std::memcpy(r + 12, d, 8);
      std::memcpy(r + 20, t, 6);
      // The span is added before the split into date and time, so a step that runs past midnight
      // gets the next day's date.
      DateTime(start + span, d, t);
      std::memcpy(r + 26, d, 8);
      std::memcpy(r + 34, t, 6);
      const auto& pr = pairs[rnd() % pairs.size()];
      Text(r + 40, pr.first, 20);
      Text(r + 60, pr.second, 40);
      r[102] = static_cast<unsigned char>(rnd() % 3 == 0 ? 4 : 1);
      // The whole seconds of the span in millionths, plus a random part below one second: a span
      // of 12 gives 12,000,000 to 12,999,999.
      Put(r + 103, span * 1000000 + rnd() % 1000000, 8);
      for (int off = 111; off < 215; off += 4) Put(r + off, rnd() % 100000, 4);
      // Replaces the third of the 26 values the loop just wrote with one from a smaller range, so
      // it has to follow the loop.
      Put(r + 119, rnd() % 10000, 4);
      block.insert(block.end(), r, r + 215);
      // Writes 4096 records at a time; clear keeps the reserved memory, so the block is not
      // allocated again.
      if (block.size() >= 215 * 4096) {
        f.Write(block.data(), block.size());
        block.clear();
      }
    }
    // The records left over from the last full block.
    f.Write(block.data(), block.size());
    f.Close();
  }
  WriteBytes(o.dir + "instance.col", inst);
  // Results of an earlier reduction in this directory would not match the new control files. A
  // file that does not exist is no error here.
  std::remove((o.dir + "system.red").c_str());
  std::remove((o.dir + "host.red").c_str());
  std::remove((o.dir + "instance.red").c_str());
}

// The processor time the process has used so far (user and system, all threads), in seconds.
double CpuSeconds() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  auto seconds = [](const FILETIME& f) {
    // FILETIME counts units of 100 ns in two 32-bit halves; they are joined in 64 bits before the
    // division by 10^7.
    return static_cast<double>((static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
#else
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#endif
}

// The process's peak resident memory so far, in KiB.
unsigned long long PeakKiB() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc)) return 0;
  return pmc.PeakWorkingSetSize / 1024;
#else
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  // Linux already gives ru_maxrss in KiB, unlike the byte count of the Windows branch.
  return static_cast<unsigned long long>(usage.ru_maxrss);
#endif
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on, so that the value is not read as an option itself. A missing value comes back
    // empty: --dir then falls to the default directory, and --workers to 0, the engine's own
    // choice.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--dir") o.dir = next();
    else if (a == "--records") o.records = std::atoll(next().c_str());
    else if (a == "--users") o.users = std::atoi(next().c_str());
    else if (a == "--transactions") o.transactions = std::atoi(next().c_str());
    else if (a == "--days") o.days = std::atoi(next().c_str());
    else if (a == "--instances") o.instances = std::atoi(next().c_str());
    else if (a == "--workers") o.workers = static_cast<unsigned>(std::atoi(next().c_str()));
    else {
      std::fprintf(stderr, "usage: reduction_bench [--dir DIR] [--records N] [--users U] [--transactions T] [--days D] "
                           "[--instances I] [--workers W]\n");
      return 2;
    }
  }
  if (o.dir.empty()) o.dir = "reduction-bench-session";
#ifdef _WIN32
  // The result is not looked at, since the directory usually exists from an earlier run. The
  // separator added next is needed because paths are built by plain joining, o.dir + name.
  _mkdir(o.dir.c_str());
  if (o.dir.back() != '\\' && o.dir.back() != '/') o.dir += '\\';
#else
  mkdir(o.dir.c_str(), 0755);
  if (o.dir.back() != '/') o.dir += '/';
#endif
  // A session found here is used as it is; other values for records, users or days take effect
  // only in a directory without one.
  if (!CSessionFile::Exists(o.dir + "instance.col")) Generate(o);

  try {
    NullHost host;
    NullProfile profile;
    // Never set, so the reduction runs to its end. Host, profile and flag are declared before the
    // engine, which is handed them, and so outlive it.
    std::atomic<bool> stop{false};
    CReductionEngine engine(host, profile, &stop);
    engine.SetWorkers(o.workers);
    engine.SetDirectory(o.dir);
    engine.ReadControlFiles();
    const std::uint64_t records = engine.RunTotal();

    // 1. Plain sequential read of the same record files.
    auto t0 = Clock::now();
    std::uint64_t checksum = 0, read = 0;
    // A whole number of records, so that a full buffer never ends inside one.
    std::vector<unsigned char> buffer(215 * 1024);
    for (const auto& inst : engine.Instances()) {
      // The name field has 20 bytes and may lack a terminating zero, hence the bounded length.
      std::string name(reinterpret_cast<const char*>(inst.data()), strnlen(reinterpret_cast<const char*>(inst.data()), 20));
      CSessionFile f(o.dir + name + ".rec", CSessionFile::ReadBinary);
      for (std::size_t got; (got = f.Read(buffer.data(), buffer.size())) > 0;) {
        // Touches one byte of each record; printing the sum later keeps the compiler from dropping
        // the loop.
        for (std::size_t i = 0; i + 215 <= got; i += 215) checksum += buffer[i + 111];
        read += got / 215;
      }
    }
    auto t1 = Clock::now();

    // 2. The full reduction.
    const unsigned long long before = g_allocations.load();
    const double cpu0 = CpuSeconds();
    auto t2 = Clock::now();
    engine.Reduce();
    auto t3 = Clock::now();
    const double reduceCpu = CpuSeconds() - cpu0;
    const unsigned long long reduceAllocations = g_allocations.load() - before;
    engine.WriteTransactionFiles();
    engine.WriteModuleControl();
    engine.RewriteControlFiles();
    engine.WriteInfo();
    auto t4 = Clock::now();

    // allS starts at t2 like reduceS, so it contains the reduction as well as the writing after
    // it.
    const double readS = Seconds(t0, t1), reduceS = Seconds(t2, t3), allS = Seconds(t2, t4);
    std::printf("records                 %llu (read %llu, checksum %llu)\n", static_cast<unsigned long long>(records),
                static_cast<unsigned long long>(read), static_cast<unsigned long long>(checksum % 1000));
    std::printf("sequential read         %.3f s  %.0f records/s\n", readS, read / readS);
    std::printf("reduce (records)        %.3f s  %.0f records/s\n", reduceS, records / reduceS);
    std::printf("reduce processor time   %.3f s (all threads)\n", reduceCpu);
    std::printf("reduce and write all    %.3f s  %.0f records/s\n", allS, records / allS);
    // 2.00 means that the reduction took twice as long as merely reading the files.
    std::printf("reduce / read time      %.2f\n", reduceS / readS);
    std::printf("peak memory             %llu KiB\n", PeakKiB());
    // Six places keep small rates visible: 5,000 allocations over 5,000,000 records print as
    // 0.001000.
    std::printf("heap allocations        %llu while reducing (%.6f per record; users %zu, modules %zu)\n",
                reduceAllocations, static_cast<double>(reduceAllocations) / static_cast<double>(records),
                engine.Users().Count(), engine.Modules().Count());
  } catch (const CReductionError& e) {
    std::fprintf(stderr, "failed: %s\n", e.what());
    return 1;
  }
  return 0;
}
