// A failure of a reduction step; its text is the user-facing message that ends the run.
#pragma once

#include <stdexcept>
#include <string>

namespace qel::reduction {

class CReductionError : public std::runtime_error {
 public:
  explicit CReductionError(const std::string& message);
};

}  // namespace qel::reduction
