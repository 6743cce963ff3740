// Writes a session directory like the one the archive step packs (control, sample, reduced,
// text and log files; no .rec records) of about the requested size.
#pragma once

#include <cstddef>
#include <string>

namespace qel::bench {

// Returns the bytes written. Existing files of the same names are replaced.
std::size_t WriteSessionDirectory(const std::string &dir, double megabytes);

}  // namespace qel::bench
