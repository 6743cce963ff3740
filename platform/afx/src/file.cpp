/*
 * Wraps a Win32 file handle with opening, reading, writing, positioning and status calls, and
 * turns system failures into CFileException. Open reports failure through its return value and an
 * optional exception object, while the transfer and positioning methods throw through
 * ThrowLastError. A handle opened here is closed by the destructor, but one passed in by the
 * caller is not. The full path is kept beside the handle for messages, name queries and attribute
 * lookup. The static methods work on names alone and need no open object.
 */
#include "qelafx/file.h"

#include <cstdint>

#include "pathparts.h"
#include "timeconvert.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

CString FullPath(LPCTSTR name) {
    char buffer[MAX_PATH * 2];
    LPSTR filePart = nullptr;
    DWORD n = GetFullPathNameA(name, sizeof buffer, buffer, &filePart);
    // On success n is the length without the terminator; when the buffer is too small it is the
    // size needed, so n at or above the buffer size means that the buffer holds no usable path.
    if (n == 0 || n >= sizeof buffer)
        return CString(name); // too long or unusable: keep what we were given
    return CString(buffer);
}

FILETIME FileTimeOf(time_t t) {
    // FILETIME counts 100 ns steps from 1601, so seconds are shifted to that start and multiplied
    // by 10,000,000. The 64-bit result is then split into two 32-bit halves.
    uint64_t ticks = uint64_t((int64_t(t) + qelafx::kSecondsFrom1601To1970) * 10000000);
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

// Closes the handle on scope exit, also when SetStatus leaves by an exception.
struct HandleCloser {
    HANDLE h;
    ~HandleCloser() {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
};

} // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// The caller keeps ownership: the destructor leaves this handle open, though an explicit Close or
// Abort still closes it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {
    // This local object only collects the error details. They are copied into a new heap
    // exception, because e is gone once the constructor is left.
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete) {
        try {
            Close();
        } catch (CException* e) { // a destructor must not throw
            e->Delete();
        }
    }
}

void CFile::ThrowLastError() const {
    // The code is read first, before another call can change it. Zero is replaced by
    // ERROR_INVALID_FUNCTION because ThrowOsError returns without throwing on zero.
    DWORD error = GetLastError();
    CFileException::ThrowOsError(error ? LONG(error) : LONG(ERROR_INVALID_FUNCTION), m_strFileName);
    AfxThrowFileException(CFileException::generic, -1, m_strFileName); // not reached
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    m_bCloseOnDelete = FALSE;
    m_hFile = hFileNull;
    m_strFileName.Empty();
    if (!lpszFileName || !*lpszFileName) {
        if (pError) {
            pError->m_lOsError = ERROR_PATH_NOT_FOUND;
            pError->m_cause = CFileException::badPath;
            pError->m_strFileName = lpszFileName ? lpszFileName : "";
        }
        return FALSE;
    }
    m_strFileName = FullPath(lpszFileName);

    DWORD access;
    // The low two bits select the access; a value other than modeRead or modeWrite opens for both.
    switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    default: access = GENERIC_READ | GENERIC_WRITE; break;
    }
    DWORD share;
    // The flags say what to deny, while Win32 wants what to allow, so shareDenyWrite becomes
    // FILE_SHARE_READ.
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break; // compatibility and exclusive
    }
    // Without modeCreate the file must exist. With it, an existing file is emptied, unless
    // modeNoTruncate is also given, which keeps its content.
    DWORD disposition = OPEN_EXISTING;
    if (nOpenFlags & modeCreate)
        disposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

    HANDLE h = CreateFileA(lpszFileName, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (pError) {
            // The system error is saved before the string assignment, which could change it. The
            // exception gets the name as the caller gave it, not the full path.
            pError->m_lOsError = static_cast<LONG>(GetLastError());
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
            pError->m_strFileName = lpszFileName;
        }
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return 0;
    DWORD read = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &read, nullptr))
        ThrowLastError();
    // May be less than nCount; at the end of a disk file it is 0, which is not an error.
    return read;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return;
    DWORD written = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &written, nullptr))
        ThrowLastError();
    // A short write that the system calls successful is reported as a full disk, with -1 because
    // there is no system code.
    if (written != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

LONG CFile::Seek(LONG lOff, UINT nFrom) {
    // Any origin other than begin or current counts as the end.
    DWORD method = nFrom == begin ? FILE_BEGIN : (nFrom == current ? FILE_CURRENT : FILE_END);
    DWORD at = SetFilePointer(m_hFile, lOff, nullptr, method);
    if (at == INVALID_SET_FILE_POINTER)
        ThrowLastError();
    return static_cast<LONG>(at);
}

DWORD CFile::GetPosition() const {
    DWORD at = SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT);
    if (at == INVALID_SET_FILE_POINTER)
        ThrowLastError();
    return at;
}

DWORD CFile::SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
void CFile::SeekToBegin() { Seek(0, begin); }

DWORD CFile::GetLength() const {
    // Measures by moving the real file pointer to the end and back, so the method is const only in
    // its outcome and must not overlap with other use of the same handle.
    CFile* self = const_cast<CFile*>(this);
    DWORD at = GetPosition();
    DWORD length = self->SeekToEnd();
    self->Seek(static_cast<LONG>(at), begin);
    return length;
}

void CFile::SetLength(DWORD dwNewLen) {
    // SetEndOfFile cuts or extends at the current position, so the seek must come first.
    // Afterwards the position is the new end.
    Seek(static_cast<LONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        ThrowLastError();
}

void CFile::Flush() {
    if (m_hFile == hFileNull)
        return;
    if (!FlushFileBuffers(m_hFile))
        ThrowLastError();
}

void CFile::Close() {
    BOOL failed = FALSE;
    if (m_hFile != hFileNull)
        failed = !CloseHandle(m_hFile);
    // The object is detached before a failure is thrown, so the destructor does not close the same
    // handle again.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (failed)
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), name);
}

void CFile::Abort() {
    if (m_hFile != hFileNull)
        CloseHandle(m_hFile); // errors are ignored on purpose
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

UINT CFile::GetBufferPtr(UINT, UINT, void**, void**) { return 0; }

CString CFile::GetFileName() const { return qelafx::FileNameOf(m_strFileName); }
CString CFile::GetFileTitle() const { return qelafx::TitleOf(GetFileName()); }
CString CFile::GetFilePath() const { return m_strFileName; }
void CFile::SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName; }

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    if (!MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName) {
    if (!DeleteFileA(lpszFileName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
}

namespace {
void CopyName(CFileStatus& status, const CString& name) {
    // Copies at most _MAX_PATH - 1 characters and always terminates, so a longer path is cut.
    lstrcpynA(status.m_szFullName, name, _MAX_PATH);
}
} // namespace

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
    rStatus = CFileStatus();
    CopyName(rStatus, m_strFileName);
    // Without an open handle the call still succeeds, but only the name is filled in.
    if (m_hFile == hFileNull)
        return TRUE;
    FILETIME created, accessed, written;
    if (!GetFileTime(m_hFile, &created, &accessed, &written))
        return FALSE;
    DWORD size = GetFileSize(m_hFile, nullptr);
    if (size == INVALID_FILE_SIZE)
        return FALSE;
    rStatus.m_size = static_cast<LONG>(size);
    DWORD attributes = m_strFileName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(m_strFileName);
    rStatus.m_attribute = attributes == INVALID_FILE_ATTRIBUTES ? 0 : static_cast<BYTE>(attributes);
    rStatus.m_ctime = CTime(created);
    rStatus.m_atime = CTime(accessed);
    rStatus.m_mtime = CTime(written);
    // A file system may not record creation or access times; a zero there is replaced by the
    // modification time.
    if (rStatus.m_ctime.GetTime() == 0)
        rStatus.m_ctime = rStatus.m_mtime;
    if (rStatus.m_atime.GetTime() == 0)
        rStatus.m_atime = rStatus.m_mtime;
    return TRUE;
}

BOOL PASCAL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
    rStatus = CFileStatus();
    if (!lpszFileName || !*lpszFileName)
        return FALSE;
    CopyName(rStatus, FullPath(lpszFileName));
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(lpszFileName, &data);
    if (find == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(find);
    // The NORMAL bit only means that no other attribute is set, so a plain file gives 0. The cast
    // keeps just the low eight attribute bits.
    rStatus.m_attribute = static_cast<BYTE>(data.dwFileAttributes & ~DWORD(FILE_ATTRIBUTE_NORMAL));
    rStatus.m_size = static_cast<LONG>(data.nFileSizeLow);
    rStatus.m_ctime = CTime(data.ftCreationTime);
    rStatus.m_atime = CTime(data.ftLastAccessTime);
    rStatus.m_mtime = CTime(data.ftLastWriteTime);
    if (rStatus.m_ctime.GetTime() == 0)
        rStatus.m_ctime = rStatus.m_mtime;
    if (rStatus.m_atime.GetTime() == 0)
        rStatus.m_atime = rStatus.m_mtime;
    return TRUE;
}

void PASCAL CFile::SetStatus(LPCTSTR lpszFileName, const CFileStatus& status) {
    DWORD attributes = GetFileAttributesA(lpszFileName);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
    // A read-only file must lose that attribute before its times can be set.
    if (DWORD(status.m_attribute) != attributes && (attributes & readOnly)) {
        // Win32 has no zero attribute value for setting, so 0 is passed as FILE_ATTRIBUTE_NORMAL.
        if (!SetFileAttributesA(lpszFileName, status.m_attribute ? status.m_attribute : FILE_ATTRIBUTE_NORMAL))
            CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
    }
    // A zero modification time leaves all three times alone. A zero access or creation time passes
    // a null pointer, which leaves that one unchanged.
    if (status.m_mtime.GetTime() != 0) {
        FILETIME written = FileTimeOf(status.m_mtime.GetTime()), accessed, created;
        const FILETIME* pAccessed = nullptr;
        const FILETIME* pCreated = nullptr;
        if (status.m_atime.GetTime() != 0) {
            accessed = FileTimeOf(status.m_atime.GetTime());
            pAccessed = &accessed;
        }
        if (status.m_ctime.GetTime() != 0) {
            created = FileTimeOf(status.m_ctime.GetTime());
            pCreated = &created;
        }
        HandleCloser file{CreateFileA(lpszFileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
        if (file.h == INVALID_HANDLE_VALUE || !SetFileTime(file.h, pCreated, pAccessed, &written))
            CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
    }
    // For a file that was writable the attributes come last, since making it read-only earlier
    // would stop the open for writing above. Going from 0x20 to 0x21 is done here, while 0x21 to
    // 0x20 was done before the times.
    if (DWORD(status.m_attribute) != attributes && !(attributes & readOnly)) {
        if (!SetFileAttributesA(lpszFileName, status.m_attribute ? status.m_attribute : FILE_ATTRIBUTE_NORMAL))
            CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
    }
}
