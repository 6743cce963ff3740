// Compresses a generated session directory and sets our implode (binary, 4096) next to
// node-pkware's implode on the same files and next to zip -9 (deflate) as a yardstick.
//   zip_bench [--mb N] [--dir D] [--no-peers]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SessionGenerator.h"
#include "implode.h"
#include "qelimplode/MemoryCodec.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Result {
  std::size_t bytes = 0, packed = 0;
  double seconds = 0;
  bool ok = false;
};

void Print(const char *name, const Result &r) {
  if (!r.ok) {
    std::printf("%-34s (not run)\n", name);
    return;
  }
  std::printf("%-34s %10zu -> %10zu  ratio %6.2f%%  %8.2f MB/s  %8.2f s\n", name, r.bytes,
              r.packed, 100.0 * r.packed / r.bytes, r.bytes / 1e6 / r.seconds, r.seconds);
}

std::string Capture(const std::string &cmd) {
  std::string out;
  if (FILE *p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

}  // namespace

int main(int argc, char **argv) {
  double mb = 50;
  bool peers = true;
  std::string dir = (fs::temp_directory_path() / "qel-zip-bench").string();
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--mb") && i + 1 < argc) mb = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc) dir = argv[++i];
    else if (!std::strcmp(argv[i], "--no-peers")) peers = false;
    else {
      std::fprintf(stderr, "usage: zip_bench [--mb N] [--dir D] [--no-peers]\n");
      return 2;
    }
  }
  fs::remove_all(dir);
  std::size_t total = qel::bench::WriteSessionDirectory(dir, mb);
  std::printf("session directory %s: %.1f MB\n", dir.c_str(), total / 1e6);

  std::vector<std::vector<unsigned char>> files;
  for (const auto &e : fs::directory_iterator(dir)) {
    std::ifstream f(e.path(), std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }

  Result ours;
  std::vector<std::vector<unsigned char>> packed;
  auto start = Clock::now();
  for (const auto &f : files) {
    packed.push_back(qel::implode::Implode(f.data(), f.size(), CMP_BINARY, 4096));
    ours.bytes += f.size();
    ours.packed += packed.back().size();
  }
  ours.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ours.ok = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::vector<unsigned char> back;
    if (qel::implode::Explode(packed[i].data(), packed[i].size(), back) != CMP_NO_ERROR ||
        back != files[i]) {
      std::fprintf(stderr, "round trip failed\n");
      return 1;
    }
  }
  Print("our implode (binary, 4096)", ours);

  int rc = 0;
  if (peers) {
    Result node;
    const char *src = std::getenv("QEL_SOURCE_DIR");
    std::string root = src ? src : QEL_SOURCE_DIR_DEFAULT;
    std::string out = Capture("QEL_SOURCE_DIR='" + root + "' node '" + root +
                              "/bench/zip/pkware_bench.mjs' '" + dir + "' 2>&1");
    std::size_t count = 0;
    node.ok = std::sscanf(out.c_str(), "%zu %zu %zu %lf", &count, &node.bytes, &node.packed,
                          &node.seconds) == 4;
    if (!node.ok) std::fprintf(stderr, "node-pkware: %s\n", out.c_str());
    Print("node-pkware implode (binary, large)", node);

    Result deflate;
    std::string zip = dir + ".zip";
    fs::remove(zip);
    auto zstart = Clock::now();
    deflate.ok = std::system(("cd '" + dir + "' && zip -9 -q -X '" + zip + "' *").c_str()) == 0;
    deflate.seconds = std::chrono::duration<double>(Clock::now() - zstart).count();
    deflate.bytes = total;
    if (deflate.ok) deflate.packed = static_cast<std::size_t>(fs::file_size(zip));
    Print("zip -9 (deflate, whole archive)", deflate);
    fs::remove(zip);
    if (node.ok && (ours.packed > node.packed || ours.seconds > node.seconds)) rc = 1;
  }
  fs::remove_all(dir);
  return rc;
}
