/*
 * Walks a directory search one entry ahead of what the caller sees, so that FindNextFile can tell
 * whether another match follows the one it has just made current. FindFile opens the search and
 * puts the first match in the look-ahead buffer. FindNextFile must then run once before the
 * getters have an entry to read. Its FALSE on the last match still leaves that match readable, so
 * a caller handles the entry after the call and only then ends its loop. With no current entry the
 * getters return zero, an empty string or FALSE.
 */
#include "qelafx/file.h"

#include "pathparts.h"

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::CFileFind()
    : m_pFoundInfo(nullptr), m_pNextInfo(nullptr), m_hContext(nullptr), m_bGotLast(FALSE),
      m_chDirSeparator('\\') {}

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close() {
    delete m_pFoundInfo;
    delete m_pNextInfo;
    m_pFoundInfo = m_pNextInfo = nullptr;
    // FindFirstFile signals failure with INVALID_HANDLE_VALUE rather than null, so both values
    // mean there is nothing to close.
    if (m_hContext && m_hContext != INVALID_HANDLE_VALUE)
        CloseContext();
    m_hContext = nullptr;
}

void CFileFind::CloseContext() { ::FindClose(m_hContext); }

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD) {
    // Ends an earlier search first, which lets one object run several searches in turn.
    Close();
    m_bGotLast = FALSE;
    if (!pstrName || !*pstrName)
        pstrName = "*.*";
    m_pNextInfo = new WIN32_FIND_DATA;
    m_hContext = ::FindFirstFileA(pstrName, m_pNextInfo);
    if (m_hContext == INVALID_HANDLE_VALUE) {
        // Saved because the cleanup in Close may change the thread's last error, which the caller
        // needs to learn why the search failed.
        DWORD error = GetLastError();
        Close();
        SetLastError(error);
        return FALSE;
    }
    char full[MAX_PATH * 2];
    LPSTR filePart = nullptr;
    DWORD n = GetFullPathNameA(pstrName, sizeof full, full, &filePart);
    // A result of sizeof full or more is the size needed, not a length written, so the buffer is
    // used only below that; otherwise the pattern itself serves.
    CString root = (n > 0 && n < sizeof full) ? CString(full) : CString(pstrName);
    int separator = qelafx::LastSeparator(root);
    m_chDirSeparator = separator >= 0 && root[separator] == '/' ? '/' : '\\';
    // The root loses its trailing separator: "C:\tmp\*.txt" gives "C:\tmp", and "C:\*.*" gives
    // "C:". GetFilePath puts the separator back.
    m_strRoot = separator >= 0 ? root.Left(separator) : CString();
    return TRUE;
}

BOOL CFileFind::FindNextFile() {
    if (!m_hContext || m_hContext == INVALID_HANDLE_VALUE || !m_pNextInfo)
        return FALSE;
    if (!m_pFoundInfo)
        m_pFoundInfo = new WIN32_FIND_DATA;
    // Swapping the two buffers makes the look-ahead entry current and reuses the old block for the
    // next fetch.
    WIN32_FIND_DATA* swap = m_pFoundInfo;
    m_pFoundInfo = m_pNextInfo;
    m_pNextInfo = swap;
    if (m_bGotLast)
        return FALSE; // stays on the last match
    if (!::FindNextFileA(m_hContext, m_pNextInfo)) {
        m_bGotLast = TRUE;
        return FALSE;
    }
    return TRUE;
}

DWORD CFileFind::GetLength() const { return m_pFoundInfo ? m_pFoundInfo->nFileSizeLow : 0; }

CString CFileFind::GetFileName() const { return m_pFoundInfo ? CString(m_pFoundInfo->cFileName) : CString(); }

CString CFileFind::GetFilePath() const {
    if (!m_pFoundInfo)
        return CString();
    CString path = m_strRoot;
    if (path.IsEmpty() || (path[path.GetLength() - 1] != '\\' && path[path.GetLength() - 1] != '/'))
        path += m_chDirSeparator;
    return path + GetFileName();
}

CString CFileFind::GetFileTitle() const { return qelafx::TitleOf(GetFileName()); }
CString CFileFind::GetRoot() const { return m_pFoundInfo ? m_strRoot : CString(); }

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const {
    if (!m_pFoundInfo || !pTimeStamp)
        return FALSE;
    *pTimeStamp = m_pFoundInfo->ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const {
    if (!m_pFoundInfo || !pTimeStamp)
        return FALSE;
    *pTimeStamp = m_pFoundInfo->ftLastAccessTime;
    return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const {
    if (!m_pFoundInfo || !pTimeStamp)
        return FALSE;
    *pTimeStamp = m_pFoundInfo->ftCreationTime;
    return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const {
    if (!m_pFoundInfo)
        return FALSE;
    refTime = CTime(m_pFoundInfo->ftLastWriteTime);
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const {
    if (!m_pFoundInfo)
        return FALSE;
    refTime = CTime(m_pFoundInfo->ftLastAccessTime);
    return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const {
    if (!m_pFoundInfo)
        return FALSE;
    refTime = CTime(m_pFoundInfo->ftCreationTime);
    return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const {
    // One shared bit is enough; the mask need not match in full.
    return m_pFoundInfo && (m_pFoundInfo->dwFileAttributes & dwMask) != 0;
}

BOOL CFileFind::IsDots() const {
    if (!m_pFoundInfo || !IsDirectory())
        return FALSE;
    const char* name = m_pFoundInfo->cFileName;
    // Matches exactly "." and "..", so a directory named ".git" or "..." is not skipped.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}
