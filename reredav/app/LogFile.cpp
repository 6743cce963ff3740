/*
 * Appends log lines, opening and closing the file for each one, and builds the main log's path.
 */
#include "LogFile.h"

#include <afxmt.h>

#include "RunTexts.h"

namespace LogFile {

void AppendLine(const CString& path, const CString& line)
{
    static CCriticalSection writer;
    CSingleLock lock(&writer, TRUE);
    // modeNoTruncate keeps the earlier lines, which modeCreate alone would erase. If the open
    // throws, the lock is released on unwinding.
    CStdioFile file(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyWrite |
                              CFile::typeText);
    file.SeekToEnd();
    file.WriteString(line + "\n");
    file.Close();
}

CString MainLogPathIn(const CString& directory)
{
    const CString path = RunTexts::WithTrailingBackslash(directory) + "reredav.log";
    // MAX_PATH (260) counts the ending null, so 259 characters still pass unchanged.
    if (path.GetLength() < MAX_PATH || path.Left(4) == "\\\\?\\") return path;
    if (path.Left(2) == "\\\\") return "\\\\?\\UNC\\" + path.Mid(2);
    return "\\\\?\\" + path;
}

}  // namespace LogFile
