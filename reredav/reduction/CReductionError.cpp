/*
 * Hands the message to std::runtime_error, which keeps its own copy for what().
 */
#include "CReductionError.h"

namespace qel::reduction {

CReductionError::CReductionError(const std::string& message) : std::runtime_error(message) {}

}  // namespace qel::reduction
