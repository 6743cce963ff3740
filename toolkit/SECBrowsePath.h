// Path and id rules of the folder-browse edit and the folder picker, apart from any window.
#pragma once

#include <afx.h>

#include <functional>

class SECBrowsePath {
public:
    // The path to test for "is this an existing folder": no trailing "\", a bare drive gets "\*.*".
    static CString FolderProbe(const CString& text);
    // A chosen folder as written back: without a trailing "\" ("C:\" gives "C:").
    static CString WithoutTrailingSlash(const CString& path);
    // The folder part of a common-dialog file buffer: the text before the file offset, or all of it
    // when the offset is "none" (0xFFFF).
    static CString FolderFromBuffer(const char* buffer, unsigned fileOffset);
    // The highest control id from 32767 downwards that is not used; 0 when none is free.
    static UINT FreeControlId(const std::function<bool(UINT)>& isUsed);
};
