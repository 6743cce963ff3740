// The program's log files: where the main log lives, and the one writer through which the main
// dialog and the run's thread append their lines, so that the two never meet on an open file.
#pragma once

#include <afx.h>

namespace LogFile {

// Appends the line and a line break (text mode) at the end of the file, creating it when missing;
// the file is open, denying other writers, only while the line goes in. One line at a time in the
// process: a line written by one thread while another has the file open would otherwise fail
// with a sharing error. Raises the open's file exception when the file cannot be opened.
void AppendLine(const CString& path, const CString& line);

// "reredav.log" in the directory. A whole path too long for the system's ordinary path limit
// (MAX_PATH) is given in its long form ("\\?\C:\...", "\\?\UNC\server\share\..."), which the
// file functions take at any length; a relative one would land wherever the current directory is.
CString MainLogPathIn(const CString& directory);

}  // namespace LogFile
