/*
 * Cuts a path at its last separator, and a file name at its last dot.
 */
#include "pathparts.h"

namespace qelafx {

int LastSeparator(const CString& path) {
    for (int i = path.GetLength() - 1; i >= 0; --i) {
        TCHAR c = path[i];
        if (c == '\\' || c == '/' || c == ':')
            return i;
    }
    return -1;
}

// Without a separator the index is -1, so Mid starts at 0 and returns the whole path. "C:\dir\"
// gives an empty name.
CString FileNameOf(const CString& path) { return path.Mid(LastSeparator(path) + 1); }

CString TitleOf(const CString& fileName) {
    int dot = fileName.ReverseFind('.');
    // "a.tar.gz" becomes "a.tar", while ".profile" has its dot at 0 and stays whole.
    return dot > 0 ? fileName.Left(dot) : fileName;
}

} // namespace qelafx
