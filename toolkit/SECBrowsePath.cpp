/*
 * Works on path text and control ids alone, with string operations and a caller's test for used
 * ids.
 */
#include "SECBrowsePath.h"

CString SECBrowsePath::FolderProbe(const CString& text) {
    CString path = text;
    if (!path.IsEmpty() && path[path.GetLength() - 1] == '\\')
        path = path.Left(path.GetLength() - 1);
    // "C:\" has become "C:" by now and turns into "C:\*.*", while "C:\Temp\" stays "C:\Temp".
    if (!path.IsEmpty() && path[path.GetLength() - 1] == ':')
        path += "\\*.*";
    return path;
}

CString SECBrowsePath::WithoutTrailingSlash(const CString& path) {
    CString out = path;
    while (!out.IsEmpty() && out[out.GetLength() - 1] == '\\')
        out = out.Left(out.GetLength() - 1);
    return out;
}

CString SECBrowsePath::FolderFromBuffer(const char* buffer, unsigned fileOffset) {
    CString all = buffer ? buffer : "";
    // For "C:\Temp\a.txt" with offset 8 this gives "C:\Temp\", trailing backslash included. An
    // offset beyond the text gives the whole text.
    if (fileOffset < 0xFFFF && int(fileOffset) <= all.GetLength())
        return all.Left(int(fileOffset));
    return all;
}

UINT SECBrowsePath::FreeControlId(const std::function<bool(UINT)>& isUsed) {
    // The search ends at 1, which leaves 0 free to mean that no id was found.
    for (UINT id = 32767; id >= 1; --id)
        if (!isUsed(id))
            return id;
    return 0;
}
