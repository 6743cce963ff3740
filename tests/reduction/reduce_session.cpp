// Reduces a session directory with the engine, as the Reredav's run does minus its dialogs:
//   reduce_session DIR [--quiet]
// The profile starts empty and is kept in memory. Messages go to standard error. Exit status: 0
// when every captured record was reduced, 1 when the run failed, 3 when it finished but left out
// data of damaged files (each named on standard error).
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "CReductionEngine.h"
#include "CReductionError.h"
#include "TestDoubles.h"

using namespace qel::reduction;

namespace {

class Host : public IReductionHost {
 public:
  bool quiet = false;
  void LogMessage(const std::string& text) override {
    if (!quiet) std::fprintf(stderr, "%s\n", text.c_str());
  }
  void ReportProgressBar(int, int) override {}
  void SetFileNameText(const std::string&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: reduce_session DIR [--quiet]\n");
    return 2;
  }
  Host host;
  host.quiet = argc > 2 && std::strcmp(argv[2], "--quiet") == 0;
  redtest::MapProfile profile;
  std::atomic<bool> stop{false};
  CReductionEngine engine(host, profile, &stop);
  try {
    redtest::RunAll(engine, argv[1]);
  } catch (const CReductionError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  for (const std::string& line : engine.LeftOut()) std::fprintf(stderr, "left out: %s\n", line.c_str());
  return engine.LeftOut().empty() ? 0 : 3;
}
