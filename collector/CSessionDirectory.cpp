#include "CSessionDirectory.h"

#include "CCollectorException.h"
#include "CaptureErrorText.h"

namespace {

CString WithBackslash(CString path)
{
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += '\\';
    return path;
}

bool IsDirectory(const CString& path)
{
    const DWORD attributes = ::GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Where the parts after `from` end: the position of the backslash after the last of `parts`
// more parts, or the end of the path.
int EndOfParts(const CString& path, int from, int parts)
{
    int at = from - 1;
    for (int i = 0; i < parts; ++i) {
        at = path.Find('\\', at + 1);
        if (at < 0)
            return path.GetLength();
    }
    return at;
}

// The part of a path that names where its folders lie and is never made: "C:", "\\server\share",
// "\\?\C:", "\\?\UNC\server\share" (and "\\.\" as "\\?\"); 0 for a relative path.
int RootLength(const CString& path)
{
    if (path.Left(4) == "\\\\?\\" || path.Left(4) == "\\\\.\\")
        return path.Mid(4, 4).CompareNoCase("UNC\\") == 0 ? EndOfParts(path, 8, 2) : EndOfParts(path, 4, 1);
    if (path.Left(2) == "\\\\")
        return EndOfParts(path, 2, 2);
    if (path.GetLength() >= 2 && path[1] == ':')
        return 2;
    return 0;
}

[[noreturn]] void Fail(const char* text)
{
    CCollectorException::Throw(text);
}

}  // namespace

CSessionDirectory::MakeResult CSessionDirectory::MakeDirectory(const CString& path, DWORD* error)
{
    if (::CreateDirectory(path, NULL))
        return MakeResult::Created;
    if (error != nullptr)
        *error = ::GetLastError();
    if (IsDirectory(path))
        return MakeResult::ExistsAsDirectory;
    return MakeResult::Failed;
}

bool CSessionDirectory::MakeDirectoryPath(const CString& path)
{
    // Each folder below the root from the top down. One that cannot be made is passed over (a
    // folder of a share may be there without being listed); only the last one must be there.
    const int root = RootLength(path);
    for (int at = path.Find('\\', root); at >= 0; at = path.Find('\\', at + 1)) {
        const CString part = path.Left(at);
        if (part.GetLength() <= root || IsDirectory(part))
            continue;
        MakeDirectory(part);
    }
    CString folder = path;
    while (folder.GetLength() > root && folder[folder.GetLength() - 1] == '\\')
        folder = folder.Left(folder.GetLength() - 1);
    return IsDirectory(folder);
}

CString CSessionDirectory::SessionPath(const CString& dataPath, std::time_t start, const CString& sid)
{
    CString path;
    path.Format("%s%s.%s\\", (LPCTSTR)dataPath, (LPCTSTR)CTime(start).Format("%m%d%H%M"),
                (LPCTSTR)sid);
    return path;
}

CString CSessionDirectory::Build(const Hooks& hooks, std::time_t start, const CString& sid)
{
    CString programPath = hooks.getProfile("Program", "Path");
    if (programPath.IsEmpty()) {
        char buffer[MAX_PATH + 1];
        DWORD n = ::GetCurrentDirectory(sizeof buffer, buffer);
        if (n == 0 || n >= sizeof buffer)
            Fail("unable to get current working directory");
        programPath = WithBackslash(CString(buffer));
        hooks.setProfile("Program", "Path", programPath);
    }

    CString dataPath = hooks.getProfile("Data", "Path");
    if (dataPath.IsEmpty()) {
        dataPath = programPath + "DATA\\";
        // Anything but a directory that is there now would only fail later, file by file.
        if (MakeDirectory(dataPath) == MakeResult::Failed)
            Fail("unable to create data directory.");
    }
    CString chosen = dataPath;
    if (!hooks.browseFolder(chosen))
        Fail("unable to create data directory.");
    if (!chosen.IsEmpty()) {
        // A folder typed into the dialog need not exist yet: it is made with the folders above
        // it, as the default one is, and a folder that cannot be made is not offered again.
        if (!MakeDirectoryPath(WithBackslash(chosen)))
            Fail("unable to create data directory.");
        dataPath = WithBackslash(chosen);
    }
    hooks.setProfile("Data", "Path", dataPath);

    CString session = SessionPath(dataPath, start, sid);
    DWORD error = 0;
    CString why;
    switch (MakeDirectory(session, &error)) {
    case MakeResult::Created:
        break;
    case MakeResult::ExistsAsDirectory:
        // A second capture of the same system in the same minute would mix its records into
        // the first one's files and append duplicate host and instance records.
        why.Format("unable to create session directory. %s exists: a capture of %s began in the same minute; "
                   "start again in the next minute.",
                   (LPCTSTR)session, (LPCTSTR)sid);
        Fail(why);
    case MakeResult::Failed: {
        CFileException reason(CFileException::OsErrorToException(static_cast<LONG>(error)), static_cast<LONG>(error),
                              session);
        why.Format("unable to create session directory. %s", (LPCTSTR)CaptureErrorText(&reason));
        Fail(why);
    }
    }
    hooks.setProfile("Session", "Path", session);
    CString line;
    line.Format("created directory  %s", (LPCTSTR)session);
    hooks.log(line);
    if (!::SetCurrentDirectory(programPath))
        Fail("unable to change to working directory");
    return session;
}
