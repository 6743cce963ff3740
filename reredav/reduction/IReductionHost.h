// What the reduction needs of the program that runs it: the message ring and run log, the
// progress bars, and the shown file name. Calls come from the reduction's thread.
#pragma once

#include <string>

namespace qel::reduction {

class IReductionHost {
 public:
  virtual ~IReductionHost() = default;
  virtual void LogMessage(const std::string& text) = 0;
  // bar: 1 run, 2 file; percent: a whole percentage, each reported once and rising.
  virtual void ReportProgressBar(int bar, int percent) = 0;
  // "File Name: %s" shown by the main dialog.
  virtual void SetFileNameText(const std::string& text) = 0;
};

}  // namespace qel::reduction
