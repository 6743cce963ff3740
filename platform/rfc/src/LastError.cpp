/*
 * Keeps one error record per thread, which both SetLastError forms overwrite and LastError returns
 * by reference, so a later error on the same thread changes what that reference shows.
 */
#include "LastError.h"

#include <cstring>

namespace qelrfc {
namespace {
thread_local RFC_ERROR_INFO_EX t_last{};
}

void FillError(RFC_ERROR_INFO_EX* out, int group, const std::string& key, const std::string& message) {
    if (!out) return;
    // Zeroing first leaves a NUL behind the longest text that strncpy can copy here.
    std::memset(out, 0, sizeof *out);
    out->group = group;
    std::strncpy(out->key, key.c_str(), sizeof out->key - 1);
    std::strncpy(out->message, message.c_str(), sizeof out->message - 1);
}

void SetLastError(int group, const std::string& key, const std::string& message) {
    FillError(&t_last, group, key, message);
}

void SetLastError(const RFC_ERROR_INFO_EX& error) { t_last = error; }

const RFC_ERROR_INFO_EX& LastError() { return t_last; }

} // namespace qelrfc
