// The library's last error, kept per thread.
#pragma once

#include "qelrfc/rfc.h"

#include <string>

namespace qelrfc {

void FillError(RFC_ERROR_INFO_EX* out, int group, const std::string& key, const std::string& message);
void SetLastError(int group, const std::string& key, const std::string& message);
void SetLastError(const RFC_ERROR_INFO_EX& error);
const RFC_ERROR_INFO_EX& LastError();

} // namespace qelrfc
