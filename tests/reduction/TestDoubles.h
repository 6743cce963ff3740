// Stand-ins for the run's host (log and progress) and the application profile, shared by the
// reduction tests and the command-line reducer.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CReductionEngine.h"

namespace redtest {

class RecordingHost : public qel::reduction::IReductionHost {
 public:
  void LogMessage(const std::string& text) override { log.push_back(text); }
  void ReportProgressBar(int bar, int percent) override { progress.emplace_back(bar, percent); }
  void SetFileNameText(const std::string&) override {}
  bool Logged(const std::string& part) const {
    for (const std::string& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> log;
  std::vector<std::pair<int, int>> progress;
};

class MapProfile : public qel::reduction::IReductionProfile {
 public:
  int GetProfileInt(const std::string& s, const std::string& k, int d) override {
    auto it = values.find(s + "/" + k);
    return it == values.end() ? d : std::stoi(it->second);
  }
  std::string GetProfileString(const std::string& s, const std::string& k) override {
    auto it = values.find(s + "/" + k);
    return it == values.end() ? std::string() : it->second;
  }
  void WriteProfileInt(const std::string& s, const std::string& k, int v) override {
    values[s + "/" + k] = std::to_string(v);
  }
  void WriteProfileString(const std::string& s, const std::string& k, const std::string& v) override {
    values[s + "/" + k] = v;
  }
  std::map<std::string, std::string> values;
};

// Every step of a run over a session directory.
inline void RunAll(qel::reduction::CReductionEngine& engine, const std::string& dir) {
  engine.SetDirectory(dir);
  engine.ReadControlFiles();
  engine.Reduce();
  engine.WriteTransactionFiles();
  engine.WriteModuleControl();
  engine.RewriteControlFiles();
  engine.WriteInfo();
  engine.ClearAggregates();
}

// A whole run over a session directory, with the host and profile it reported to.
struct Reduction {
  explicit Reduction(const std::string& dir) { RunAll(engine, dir); }
  RecordingHost host;
  MapProfile profile;
  std::atomic<bool> stop{false};
  qel::reduction::CReductionEngine engine{host, profile, &stop};
};

}  // namespace redtest
