/*
 * Implements the exception classes, the helpers that throw them and the texts that describe them.
 * The AfxThrow functions throw pointers, so whoever catches one ends its life with Delete, which
 * frees only objects marked for automatic deletion. System and errno codes are first turned into a
 * CFileException cause, and that cause later selects the message pattern into which the file name
 * is put. ReportError fetches the text through the virtual GetErrorMessage and hands it to an
 * installable process-wide hook.
 */
#include "qelafx/exception.h"

#include <atomic>
#include <cerrno>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

std::atomic<AFX_REPORTERROR_PROC> g_reportError{nullptr};

// Copies text into a caller's buffer, cut to fit and always terminated.
void CopyMessage(LPTSTR dest, UINT nMax, const CString& text)
{
    if (dest == NULL || nMax == 0)
        return;
    UINT n = (UINT)text.GetLength();
    // One place is kept for the terminator: with nMax 10, a text of 25 characters is cut to 9 and
    // dest[9] becomes zero.
    if (n > nMax - 1)
        n = nMax - 1;
    std::memcpy(dest, (LPCTSTR)text, n);
    dest[n] = '\0';
}

// Shared answer for exceptions without a text: the outputs are still set, so a caller that ignores
// the FALSE result reads an empty string and not leftover memory.
BOOL NoMessage(LPTSTR dest, UINT nMax, UINT* pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    if (dest != NULL && nMax > 0)
        *dest = '\0';
    return FALSE;
}

// "%1" in the pattern stands for the file name, or "an unnamed file" when there is none.
CString WithFileName(LPCTSTR pattern, const CString& fileName)
{
    // With no file name, "%1 was not found." becomes "an unnamed file was not found."
    CString name = fileName.IsEmpty() ? CString("an unnamed file") : fileName;
    CString text(pattern);
    text.Replace("%1", name);
    return text;
}

} // namespace

// Objects are taken to be on the heap unless the other constructor is told otherwise.
CException::CException() : m_bAutoDelete(TRUE) {}

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

CException::~CException() {}

void CException::Delete()
{
    // An exception built with FALSE, such as a static one, survives this call. After it, a caller
    // must not touch the object, since it may be gone.
    if (m_bAutoDelete > 0)
        delete this;
}

// The base class has no text. Returning FALSE makes ReportError fall back to its message ID or its
// fixed sentence.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    return NoMessage(lpszError, nMaxError, pnHelpContext);
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    // Without a hook nothing is shown and the result is 0. Otherwise the result is whatever the
    // hook returns.
    AFX_REPORTERROR_PROC pfn = g_reportError.load();
    if (pfn == NULL)
        return 0;
    char text[512];
    CString message;
    // The exception's own text comes first, and the caller's string resource is tried only when
    // there is none. An empty message from either way ends in the fixed sentence below.
    if (GetErrorMessage(text, sizeof(text)))
        message = text;
    else if (nMessageID != 0)
        message.LoadString(nMessageID);
    if (message.IsEmpty())
        message = "An unsupported operation was attempted.";
    return pfn(message, nType);
}

AFX_REPORTERROR_PROC AFXAPI AfxSetReportErrorProc(AFX_REPORTERROR_PROC pfn)
{
    // The exchange hands back the previous hook in one atomic step, so a caller can put it back
    // later. NULL turns reporting off.
    return g_reportError.exchange(pfn);
}

BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    // Derived classes only supply GetDefaultText; the copying, cutting and help context are
    // handled here. A NULL text means that the class has no message.
    LPCTSTR text = GetDefaultText();
    if (text == NULL)
        return NoMessage(lpszError, nMaxError, pnHelpContext);
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    CopyMessage(lpszError, nMaxError, CString(text));
    return TRUE;
}

LPCTSTR CMemoryException::GetDefaultText() const { return "Out of memory."; }
LPCTSTR CNotSupportedException::GetDefaultText() const { return "An unsupported operation was attempted."; }
LPCTSTR CResourceException::GetDefaultText() const { return "A required resource was unavailable."; }

// Keeps both the general cause and the raw error number, so the exact system code is not lost when
// several codes share one cause.
CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{
}

int PASCAL CFileException::OsErrorToException(LONG lOsError)
{
    static const struct {
        LONG error;
        int cause;
    } kMap[] = {
        {0, CFileException::none},
        {2, CFileException::fileNotFound},     // ERROR_FILE_NOT_FOUND
        {3, CFileException::badPath},          // ERROR_PATH_NOT_FOUND
        {4, CFileException::tooManyOpenFiles}, // ERROR_TOO_MANY_OPEN_FILES
        {5, CFileException::accessDenied},     // ERROR_ACCESS_DENIED
        {6, CFileException::invalidFile},      // ERROR_INVALID_HANDLE
        {15, CFileException::badPath},         // ERROR_INVALID_DRIVE
        {16, CFileException::removeCurrentDir}, // ERROR_CURRENT_DIRECTORY
        {18, CFileException::directoryFull},   // ERROR_NO_MORE_FILES
        {19, CFileException::accessDenied},    // ERROR_WRITE_PROTECT
        {21, CFileException::hardIO},          // ERROR_NOT_READY
        {23, CFileException::hardIO},          // ERROR_CRC
        {25, CFileException::badSeek},         // ERROR_SEEK
        {29, CFileException::hardIO},          // ERROR_WRITE_FAULT
        {30, CFileException::hardIO},          // ERROR_READ_FAULT
        {31, CFileException::hardIO},          // ERROR_GEN_FAILURE
        {32, CFileException::sharingViolation}, // ERROR_SHARING_VIOLATION
        {33, CFileException::lockViolation},   // ERROR_LOCK_VIOLATION
        {36, CFileException::sharingViolation}, // ERROR_SHARING_BUFFER_EXCEEDED
        {38, CFileException::endOfFile},       // ERROR_HANDLE_EOF
        {39, CFileException::diskFull},        // ERROR_HANDLE_DISK_FULL
        {53, CFileException::badPath},         // ERROR_BAD_NETPATH
        {65, CFileException::accessDenied},    // ERROR_NETWORK_ACCESS_DENIED
        {67, CFileException::badPath},         // ERROR_BAD_NET_NAME
        {80, CFileException::accessDenied},    // ERROR_FILE_EXISTS
        {82, CFileException::accessDenied},    // ERROR_CANNOT_MAKE
        {112, CFileException::diskFull},       // ERROR_DISK_FULL
        {123, CFileException::badPath},        // ERROR_INVALID_NAME
        {131, CFileException::badSeek},        // ERROR_NEGATIVE_SEEK
        {132, CFileException::badSeek},        // ERROR_SEEK_ON_DEVICE
        {161, CFileException::badPath},        // ERROR_BAD_PATHNAME
        {183, CFileException::accessDenied},   // ERROR_ALREADY_EXISTS
        {206, CFileException::badPath},        // ERROR_FILENAME_EXCED_RANGE
    };
    // The table is searched from the start and an unlisted code becomes generic. For example, 32
    // gives sharingViolation and 9999 gives generic.
    for (const auto& e : kMap) {
        if (e.error == lOsError)
            return e.cause;
    }
    return CFileException::generic;
}

int PASCAL CFileException::ErrnoToException(int nErrno)
{
    // Works like OsErrorToException but for C library codes. The two number ranges overlap with
    // different meanings, so a code must go to the function for its own source: 5 is access denied
    // in Win32 but EIO on common C libraries.
    switch (nErrno) {
    case 0:
        return CFileException::none;
    case EPERM:
    case EACCES:
    case EEXIST:
    case EROFS:
        return CFileException::accessDenied;
    case EBADF:
        return CFileException::invalidFile;
    case EDEADLK:
        return CFileException::sharingViolation;
    case EMFILE:
        return CFileException::tooManyOpenFiles;
    case ENOENT:
    case ENFILE:
        return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return CFileException::badPath;
    case ENOSPC:
        return CFileException::diskFull;
    case ESPIPE:
        return CFileException::badSeek;
    case EINVAL:
    case EIO:
        return CFileException::hardIO;
    default:
        return CFileException::generic;
    }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    // Zero means success and returns to the caller without throwing. Code that must not continue
    // after a failure therefore has to pass a nonzero value.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void PASCAL CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName)
{
    // The errno value is stored in m_lOsError, so that field holds a Win32 code or an errno
    // depending on who threw.
    if (nErrno != 0)
        AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    // Indexed directly by m_cause, so the order must follow the cause values; a new cause needs
    // its text at the matching place.
    static const char* const kText[] = {
        "No error occurred.",
        "An unexpected file error occurred while accessing %1.",
        "%1 was not found.",
        "%1 contains an invalid path.",
        "%1 could not be opened because there are too many open files.",
        "Access to %1 was denied.",
        "An invalid file handle was associated with %1.",
        "%1 could not be removed because it is the current directory.",
        "%1 could not be created because the directory is full.",
        "Seek failed on %1.",
        "A hardware I/O error was reported while accessing %1.",
        "A sharing violation occurred while accessing %1.",
        "A locking violation occurred while accessing %1.",
        "Disk full while accessing %1.",
        "An attempt was made to access %1 past its end.",
    };
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    // The table has 15 texts, so causes 0 to 14 are used as they are. A cause of -1 or 15 is shown
    // with the generic text and does not read outside the table.
    int cause = (m_cause >= 0 && m_cause < (int)(sizeof(kText) / sizeof(kText[0]))) ? m_cause : generic;
    CopyMessage(lpszError, nMaxError, WithFileName(kText[cause], m_strFileName));
    return TRUE;
}

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    // Also indexed by cause, but by the archive causes, whose numbering differs from the file
    // causes after the first entries.
    static const char* const kText[] = {
        "No error occurred.",
        "An unexpected error occurred while reading %1.",
        "An attempt was made to write to %1 while it was being read.",
        "An attempt was made to access %1 past its end.",
        "An attempt was made to read from %1 while it was being written.",
        "%1 has an incorrect format.",
        "%1 contained an unexpected object.",
        "%1 contains an object of an unsupported version.",
    };
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    // Here the valid causes are 0 to 7, and others fall back to generic.
    int cause = (m_cause >= 0 && m_cause < (int)(sizeof(kText) / sizeof(kText[0]))) ? m_cause : generic;
    CopyMessage(lpszError, nMaxError, WithFileName(kText[cause], m_strFileName));
    return TRUE;
}

void AFXAPI AfxThrowMemoryException()
{
    // One static object is reused because allocating a new exception could fail when memory has
    // run out. It is built with FALSE so that Delete does not try to free it.
    static CMemoryException s_memoryException(FALSE);
    throw &s_memoryException;
}

void AFXAPI AfxThrowNotSupportedException()
{
    // Heap allocated and marked for automatic deletion by the default constructor, so the catcher
    // must call Delete or the object leaks.
    throw new CNotSupportedException;
}

void AFXAPI AfxThrowResourceException()
{
    throw new CResourceException;
}

void AFXAPI AfxThrowUserException()
{
    throw new CUserException;
}

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}
