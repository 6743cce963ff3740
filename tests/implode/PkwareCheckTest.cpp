// Cross-check with an outside implementation: node-pkware explodes every stream we write back
// to the input, and our explode reads every stream it implodes. Our streams must not be larger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Corpus.h"
#include "implode.h"
#include "qelimplode/MemoryCodec.h"

namespace pkware_check_test {

namespace fs = std::filesystem;
using qel::testdata::Bytes;

namespace {

void WriteFile(const fs::path &p, const Bytes &b) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
}

Bytes ReadFile(const fs::path &p) {
  std::ifstream f(p, std::ios::binary);
  // A file that cannot be opened gives an empty vector, which explode then reports as bad data.
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

TEST(PkwareCheck, OutsideDecoderAgreesBothWays) {
  const char *src = std::getenv("QEL_SOURCE_DIR");
  ASSERT_NE(src, nullptr) << "run through ctest";
  // The process id keeps parallel runs apart; the folder is cleared first in case an earlier run
  // with the same id left files behind.
  fs::path dir = fs::temp_directory_path() / ("qel-pkware-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Mode {
    unsigned type, dict;
    std::string name;
  };
  std::vector<Mode> modes;
  for (unsigned type : {CMP_BINARY, CMP_ASCII})
    for (unsigned dict : {1024u, 2048u, 4096u})
      modes.push_back({type, dict, std::string(type ? "ascii_" : "binary_") + std::to_string(dict)});

  // Keyed by file name, because the script's report refers to inputs by that name.
  std::map<std::string, Bytes> inputs;
  int fullInputs = 0;
  for (const auto &s : qel::testdata::Corpus()) {
    // node-pkware codes some 100 KB a second: longer samples are cut.
    Bytes data(s.data.begin(), s.data.begin() + std::min<std::ptrdiff_t>(s.data.size(), 8200));
    std::string name = s.name + ".in";
    inputs[name] = data;
    WriteFile(dir / name, data);
    for (const Mode &m : modes)
      WriteFile(dir / (name + "." + m.name + ".ours"),
                qel::implode::Implode(data.data(), data.size(), m.type, m.dict));
    // Long runs, buffer slides and many output blocks: node-pkware explodes the whole stream of
    // the mode the zip writer uses.
    if (s.data.size() > 290000) {
      // Applies to the 300000 zeros and the 600000-byte text. They get a second, uncut input,
      // counted apart because it is written in one mode instead of six.
      std::string full = s.name + ".full.in";
      inputs[full] = s.data;
      WriteFile(dir / full, s.data);
      for (const Mode &m : modes)
        if (m.dict == 4096 && m.type == CMP_BINARY)
          WriteFile(dir / (full + "." + m.name + ".ours"),
                    qel::implode::Implode(s.data.data(), s.data.size(), m.type, m.dict));
      ++fullInputs;
    }
  }
  fs::path script = fs::path(src) / "tests/implode/pkware_check.mjs";
  fs::path report = dir / "report.txt";
  // Both output streams go to the report, so a failing script's own messages appear in the
  // assertion text.
  std::string cmd = "node '" + script.string() + "' '" + dir.string() + "' > '" + report.string() + "' 2>&1";
  int rc = std::system(cmd.c_str());
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_EQ(rc, 0) << text.str();

  // Our explode reads what node-pkware imploded; total sizes per mode compared.
  std::string line;
  std::map<std::string, std::pair<std::size_t, std::size_t>> totals;
  std::istringstream lines(text.str());
  int checked = 0, brokenTheirs = 0;
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::string name, mode;
    std::string theirsText;
    std::size_t ours = 0;
    // A result line has four fields: input name, mode, our size and their size. Lines that do not
    // parse this way, such as other script output, are passed over.
    if (!(f >> name >> mode >> ours >> theirsText)) continue;
    // Counted before the special cases below, so "-" and "skip" lines still count as checked.
    ++checked;
    if (theirsText == "-") {
      ++brokenTheirs;
      continue;
    }
    if (theirsText == "skip") continue;
    std::size_t theirs = std::stoul(theirsText);
    Bytes stream = ReadFile(dir / (name + "." + mode + ".theirs")), back;
    EXPECT_EQ(qel::implode::Explode(stream.data(), stream.size(), back), unsigned{CMP_NO_ERROR})
        << name << " " << mode;
    EXPECT_TRUE(back == inputs[name]) << name << " " << mode;
    // Our size is added only where theirs is too, so both totals cover the same inputs.
    totals[mode].first += ours;
    totals[mode].second += theirs;
  }
  std::printf("node-pkware wrote %d streams that it cannot read back itself\n", brokenTheirs);
  // Guards against a script that stops early or drops cases: 27 inputs, 2 of them full, give 25 *
  // 6 + 2 = 152 lines.
  EXPECT_EQ(checked, static_cast<int>((inputs.size() - fullInputs) * modes.size() + fullInputs))
      << text.str();
  for (const auto &[mode, t] : totals) {
    std::printf("%-12s ours %9zu  node-pkware %9zu\n", mode.c_str(), t.first, t.second);
    // Compared per mode over all inputs, so one sample may be larger if others make up for it.
    EXPECT_LE(t.first, t.second) << mode;
  }
  fs::remove_all(dir);
}

}  // namespace

}  // namespace pkware_check_test
