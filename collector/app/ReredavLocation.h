// Where the Collector finds the Reredav: the program directory that the Reredav registered
// (Software\Qel\reredav\Program "Path"), else the Collector's working directory.
#pragma once

#include <afx.h>

extern const LPCTSTR kReredavProgramKey;  // under HKEY_CURRENT_USER
extern const LPCTSTR kReredavExecutable;   // "reredav.exe"

// The program to start. registered: the registry value (empty when missing); workingDirectory:
// the current directory without trailing "\". A registered path is used as a directory even when
// it lacks its trailing "\".
CString ReredavProgramPath(const CString& registered, const CString& workingDirectory);
