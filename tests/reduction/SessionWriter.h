// Test-side writer of session directories: records are laid out byte by byte at the offsets of
// the Collector's file layouts, independently of the engine's own record tables.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <direct.h>
#include <process.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace redtest {

using Bytes = std::vector<unsigned char>;

// Writes session directories as raw bytes, so a test can hand a reader files whose content it
// knows. Put and PutText set little-endian numbers and zero-padded text at fixed offsets in a
// buffer that must already be large enough. StatBytes builds one statistics record for the caller
// to store, and WriteControlFiles turns a Session into the control files around it. The directory
// must exist first; MakeTempDir returns one with a trailing separator, so file names are simply
// appended, and TempDirs removes it at exit.
inline void Put(Bytes& b, std::size_t off, std::uint64_t v, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) b[off + i] = static_cast<unsigned char>(v >> (8 * i));
}
// Text that fills the field gets no terminating zero and longer text is cut; shorter text is
// padded, so "PRD" in a field of 8 is followed by five zeros.
inline void PutText(Bytes& b, std::size_t off, const std::string& s, std::size_t width) {
  std::memset(&b[off], 0, width);
  std::memcpy(&b[off], s.data(), s.size() < width ? s.size() : width);
}
// The reverse of Put: starts at the highest byte and shifts, so the bytes D7 00 give 0xD7, which
// is 215.
inline std::uint64_t Get(const Bytes& b, std::size_t off, std::size_t width) {
  std::uint64_t v = 0;
  for (std::size_t i = width; i-- > 0;) v = (v << 8) | b[off + i];
  return v;
}

// Opened at the end so that tellg gives the size. A missing file and an empty one both return no
// bytes; FileExists tells them apart.
inline Bytes ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return Bytes();
  Bytes b(static_cast<std::size_t>(f.tellg()));
  f.seekg(0);
  f.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return b;
}
inline bool FileExists(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }
inline void WriteFile(const std::string& path, const Bytes& data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}
// Adds to the end and creates the file if needed, so records can be written in several calls,
// where WriteFile would replace them.
inline void AppendFile(const std::string& path, const Bytes& data) {
  std::ofstream f(path, std::ios::binary | std::ios::app);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// The directories made by MakeTempDir, removed with their files when the process ends.
class TempDirs {
 public:
  static void Keep(const std::string& dir) { Instance().m_dirs.push_back(dir); }

 private:
  // The list is created at the first Keep and destroyed when the process ends normally; after a
  // crash the directories stay behind.
  static TempDirs& Instance() {
    static TempDirs dirs;
    return dirs;
  }
  ~TempDirs() {
    for (const std::string& d : m_dirs) {
      // With an error code remove_all reports trouble there instead of throwing, which a
      // destructor must not let happen.
      std::error_code ignored;
      std::filesystem::remove_all(d, ignored);
    }
  }
  std::vector<std::string> m_dirs;
};

// A fresh directory; natively under /dev/shm when asked (file-heavy loops such as the fuzzer
// then wait on no disk), else under /tmp.
inline std::string MakeTempDir(const std::string& tag, bool inMemory = false) {
  // Counter and process id together keep the names apart, both within one run and between test
  // programs running at once.
  static int counter = 0;
#ifdef _WIN32
  const char* base = std::getenv("TEMP");
  std::string dir = std::string(base ? base : ".") + "\\red-" + tag + "-" + std::to_string(_getpid()) + "-" +
                    std::to_string(++counter);
  _mkdir(dir.c_str());
  TempDirs::Keep(dir);
  return dir + "\\";
#else
  struct stat st;
  // Falls back to /tmp when /dev/shm does not exist; the Windows branch above ignores inMemory.
  const std::string base = inMemory && ::stat("/dev/shm", &st) == 0 ? "/dev/shm" : "/tmp";
  std::string dir = base + "/red-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  mkdir(dir.c_str(), 0755);
  TempDirs::Keep(dir);
  return dir + "/";
#endif
}

// Seconds since 1970 of a UTC date and time (days from civil).
inline std::int64_t Utc(int y, int m, int d, int hh, int mm, int ss) {
  // Counts years from March, so January and February belong to the year before and a leap day
  // comes last, where it shifts no other month.
  y -= m <= 2;
  // Rounds down for negative years too, where plain division would round towards zero.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Days since 1 March: 1 March gives 2 / 5 = 0, and 1 April gives 155 / 5 = 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 days lie between 1 March of year 0 and 1970. For 1
  // January 1970 era is 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
  return (era * 146097 + doe - 719468) * 86400 + hh * 3600 + mm * 60 + ss;
}

struct StatRecord {
  std::string user, startDate, startTime, endDate, endTime, tcode, program;
  int taskType = 1;
  std::int64_t resp = 0;
  std::int32_t cpu = 0;
  std::int32_t output = 0;
  // READDIRTI, READSEQTI, INSTI, UPDTI, DELTI, COMMITTI
  std::int32_t times[6] = {0, 0, 0, 0, 0, 0};
};

inline Bytes StatBytes(const StatRecord& r) {
  // The last counter starts at 211 and takes 4 bytes, which gives the record its 215.
  Bytes b(215, 0);
  PutText(b, 0, r.user, 12);
  PutText(b, 12, r.startDate, 8);
  PutText(b, 20, r.startTime, 6);
  PutText(b, 26, r.endDate, 8);
  PutText(b, 34, r.endTime, 6);
  PutText(b, 40, r.tcode, 20);
  PutText(b, 60, r.program, 40);
  Put(b, 100, 3, 2);
  Put(b, 102, static_cast<unsigned>(r.taskType), 1);
  Put(b, 103, static_cast<std::uint64_t>(r.resp), 8);
  // Cast to 32 bits unsigned first, so a negative value keeps its own bit pattern.
  Put(b, 111, static_cast<std::uint32_t>(r.cpu), 4);
  Put(b, 115, 77, 4);
  Put(b, 119, static_cast<std::uint32_t>(r.output), 4);
  // The offsets belong to the entries of times in the order given there. With the list below they
  // fill every 4-byte slot from 123 to 211.
  const std::size_t timeOffsets[6] = {127, 143, 163, 179, 195, 207};
  for (int i = 0; i < 6; ++i) Put(b, timeOffsets[i], static_cast<std::uint32_t>(r.times[i]), 4);
  // Counters the reduction does not use: make them visible noise.
  const std::size_t others[] = {123, 131, 135, 139, 147, 151, 155, 159, 167, 171, 175, 183, 187, 191, 199, 203, 211};
  // The value names its place: a result containing 1123 was read from offset 123.
  for (std::size_t off : others) Put(b, off, 1000 + off, 4);
  return b;
}

struct Instance {
  std::string name, host;
  std::int64_t first = 0, last = 0, count = 0;
};

// The defaults describe a session without hosts, instances or databases. start and stop are held
// in 64 bits but stored as the low 32.
struct Session {
  std::string sid = "PRD";
  int dedicated = 1;
  std::int64_t start = 0, stop = 0;
  std::int32_t dbSize = -1;
  std::vector<Instance> instances;
  std::vector<std::string> hosts;
  std::vector<std::string> databases;
  // The Collector's timezone.ctl (empty: UTC) and every host's zone as the system information
  // gives it: seconds east of UTC in standard time, and "X" while on daylight time.
  Bytes timeZone;
  std::string hostZone = "0", hostDaylight = "0";
};

inline void WriteControlFiles(const std::string& dir, const Session& s) {
  Bytes tz = s.timeZone;
  // A caller's own zone bytes are written unchanged; only an empty set is replaced by this default
  // block.
  if (tz.empty()) {
    tz.assign(248, 0);
    Put(tz, 0, 1, 4);
  }
  WriteFile(dir + "timezone.ctl", tz);
  Bytes cu(832, 0);
  // The name fills its field, so no zero separates it from "Manufacturing" at offset 64. A reader
  // that relies on a terminator would run the two together.
  PutText(cu, 0, "ACME Widgets and Sprockets International Holding Company Limited", 64);  // exactly 64
  PutText(cu, 64, "Manufacturing", 32);
  PutText(cu, 96, "1 Main Street", 128);
  PutText(cu, 352, "Springfield", 128);
  PutText(cu, 480, "USA", 128);
  PutText(cu, 608, "Pat Jones", 128);
  PutText(cu, 736, "555-0100", 32);
  PutText(cu, 768, "pat@example.com", 64);
  WriteFile(dir + "customer.col", cu);
  Bytes q(1184, 0);
  PutText(q, 0, "Sam Rep", 64);
  PutText(q, 576, "555-0199", 32);
  PutText(q, 672, "Growth", 256);
  PutText(q, 928, "Two more plants", 256);
  WriteFile(dir + "qel.col", q);
  Bytes sy(120, 0);
  Put(sy, 0, 2701, 4);
  PutText(sy, 4, s.sid, 8);
  PutText(sy, 12, "46C", 4);
  Put(sy, 60, static_cast<std::uint32_t>(s.dedicated), 4);
  PutText(sy, 68, "ORA", 8);
  PutText(sy, 76, "8.1.7.4.0", 16);
  // The default of -1 is stored as four FF bytes.
  Put(sy, 92, static_cast<std::uint32_t>(s.dbSize), 4);
  Put(sy, 96, static_cast<std::uint32_t>(s.start), 4);
  Put(sy, 100, static_cast<std::uint32_t>(s.stop), 4);
  // The counts come from the same lists as the records written below, so they agree with the files
  // by construction.
  Put(sy, 104, s.databases.size(), 4);
  Put(sy, 108, s.hosts.size(), 4);
  Put(sy, 112, s.instances.size(), 4);
  WriteFile(dir + "system.col", sy);
  Bytes dbs;
  for (const std::string& d : s.databases) {
    // One record of 170 bytes per database, set one after another without a file header; hosts and
    // instances follow the same pattern with 175 and 719 bytes.
    Bytes r(170, 0);
    PutText(r, 0, d, 32);
    PutText(r, 32, s.sid, 8);
    PutText(r, 40, s.sid, 10);
    Put(r, 130, static_cast<std::uint32_t>(s.start), 4);
    Put(r, 134, static_cast<std::uint32_t>(s.stop), 4);
    Put(r, 138, 52, 4);
    Put(r, 146, 48, 4);
    Put(r, 154, 48, 4);
    Put(r, 162, 24, 4);
    dbs.insert(dbs.end(), r.begin(), r.end());
  }
  // Without databases there is no database.col at all, whereas host.col and instance.col are
  // written even when empty.
  if (!s.databases.empty()) WriteFile(dir + "database.col", dbs);
  Bytes hs;
  for (const std::string& h : s.hosts) {
    Bytes r(175, 0);
    PutText(r, 0, h, 20);
    PutText(r, 20, "10.1.2.3", 15);
    PutText(r, 35, "HP", 32);
    PutText(r, 99, "HP-UX", 10);
    PutText(r, 109, "1100", 4);
    PutText(r, 113, "BIG", 3);
    PutText(r, 116, "IE3", 3);
    PutText(r, 119, "324", 5);
    // The offset is stored as text, for example "3600" for one hour east, and all hosts share the
    // session's zone.
    PutText(r, 124, s.hostZone, 6);
    PutText(r, 130, s.hostDaylight, 1);
    Put(r, 131, 4, 4);
    Put(r, 139, 4194304, 4);
    Put(r, 143, 8388608, 4);
    Put(r, 159, 52, 4);
    Put(r, 167, 48, 4);
    hs.insert(hs.end(), r.begin(), r.end());
  }
  WriteFile(dir + "host.col", hs);
  Bytes is;
  for (const Instance& i : s.instances) {
    Bytes r(719, 0);
    PutText(r, 0, i.name, 20);
    PutText(r, 20, i.host, 20);
    PutText(r, 40, s.sid, 8);
    PutText(r, 48, "ORACLE", 8);
    PutText(r, 56, i.host, 32);
    PutText(r, 88, s.sid, 10);
    PutText(r, 98, "46C", 4);
    PutText(r, 102, "46D", 4);
    PutText(r, 106, "011", 3);
    PutText(r, 109, "HP-UX B.11.00 A 9000/800", 80);
    PutText(r, 429, "46D", 80);
    PutText(r, 509, "COLL 20.79 46D", 52);
    Put(r, 663, 10, 4);
    Put(r, 667, static_cast<std::uint32_t>(i.first), 4);
    Put(r, 671, static_cast<std::uint32_t>(i.last), 4);
    // The first and last times take 4 bytes each, while the count below takes 8 and so keeps its
    // full range.
    Put(r, 683, 215, 4);
    Put(r, 687, static_cast<std::uint64_t>(i.count), 8);
    Put(r, 711, 36, 4);
    is.insert(is.end(), r.begin(), r.end());
  }
  WriteFile(dir + "instance.col", is);
}

}  // namespace redtest
