#include "ReredavLocation.h"

const LPCTSTR kReredavProgramKey = "Software\\Qel\\reredav\\Program";
const LPCTSTR kReredavExecutable = "reredav.exe";

CString ReredavProgramPath(const CString& registered, const CString& workingDirectory)
{
    CString directory = registered.IsEmpty() ? workingDirectory : registered;
    // The Reredav stores its path with a trailing "\"; one typed in by hand may lack it, and
    // "C:\Qelreredav.exe" would then be started instead.
    if (directory.IsEmpty() || directory.Right(1) != "\\") directory += "\\";
    return directory + kReredavExecutable;
}
