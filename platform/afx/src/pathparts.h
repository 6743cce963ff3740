// Parts of a path; both separators count, so that native and Windows paths split alike.
#pragma once

#include "qelafx/string.h"

namespace qelafx {

// "C:\dir\name.ext" -> "name.ext"
CString FileNameOf(const CString& path);
// "name.ext" -> "name" (only the last extension goes; a leading dot is part of the name)
CString TitleOf(const CString& fileName);
// Position of the last '\', '/' or ':' (-1 when none).
int LastSeparator(const CString& path);

} // namespace qelafx
