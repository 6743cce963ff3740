/*
 * Writes a zip archive front to back. The order is Open, AddFile for each file,
 * WriteCentralDirectory, then WriteEndOfCentralDirectory. AddFile streams the file through implode
 * and its two callbacks, then goes back to fill in the CRC and sizes, and queues a directory entry
 * that WriteCentralDirectory later puts out. m_nWritten counts the archive's bytes and supplies
 * the offsets stored in the records. A failure in any step after Open deletes the archive, and so
 * does destroying the object before the end record is written.
 */
#include "CZipFile.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <new>
#include <vector>

#include "CZipException.h"

IMPLEMENT_DYNAMIC(CZipFile, CObject)

namespace {

const DWORD kLocalSignature = 0x04034b50;
const DWORD kCentralSignature = 0x02014b50;
const DWORD kEndSignature = 0x06054b50;
const WORD kVersionNeeded = 20;
const WORD kVersionMadeBy = 10;
const WORD kMethodImplode = 10;
// The largest size or offset a 32-bit header field can hold.
const ULONGLONG kMax32 = 0xFFFFFFFFull;

// Little-endian field writer over a fixed header.
class FieldWriter {
public:
    explicit FieldWriter(BYTE* p) : m_p(p) {}
    FieldWriter& U16(UINT v) {
        // The low byte goes first: 0x1234 is stored as 34 12.
        m_p[0] = static_cast<BYTE>(v);
        m_p[1] = static_cast<BYTE>(v >> 8);
        m_p += 2;
        return *this;
    }
    FieldWriter& U32(DWORD v) {
        U16(v & 0xFFFF);
        return U16(v >> 16);
    }

private:
    BYTE* m_p;
};

DWORD GetU32(const BYTE* p) {
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}
UINT GetU16(const BYTE* p) { return UINT(p[0]) | UINT(p[1]) << 8; }

// Local MS-DOS time and date of a file time; 0 and 0 when it has none.
void DosDateTime(const CTime& time, WORD& wTime, WORD& wDate) {
    wTime = wDate = 0;
    struct tm t;
    // tm_year counts from 1900, so 80 to 207 means 1980 to 2107, the span that seven bits of years
    // since 1980 can hold.
    if (time.GetTime() <= 0 || !time.GetLocalTm(&t) || t.tm_year < 80 || t.tm_year > 207)
        return;
    // Seconds are halved to fit five bits, so odd ones round down: 13:45:30 packs as 13, 45 and
    // 15, which is 0x6DAF.
    wTime = static_cast<WORD>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
    // tm_mon counts from 0, hence the + 1: 5 March 2024 packs as 44, 3 and 5, which is 0x5865.
    wDate = static_cast<WORD>((t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
}

CString Formatted(LPCTSTR lpszFormat, LPCTSTR lpszArg) {
    CString s;
    s.Format(lpszFormat, lpszArg);
    return s;
}

} // namespace

// The parameters stay the caller's and must outlive this object, since the destructor still uses
// them. The file objects, counters and callbacks in them are set here; the stop event, type and
// dictionary size are left as the caller set them.
CZipFile::CZipFile(tagCOMPRESS_PARAMS* pParams)
    : m_pParams(pParams), m_pFirst(NULL), m_pLast(NULL), m_pWorkBuffer(NULL), m_nCentralSize(0),
      m_nEntries(0), m_dwLocalHeaderOffset(0), m_dwCentralOffset(0), m_nWritten(0),
      m_bComplete(FALSE) {
    m_pParams->pInput = new CFile;
    m_pParams->pOutput = new CFile;
    m_pParams->nCrc = 0;
    m_pParams->nCompressedSize = 0;
    m_pParams->nUncompressedSize = 0;
    m_pParams->pfnRead = ReadCallback;
    m_pParams->pfnWrite = WriteCallback;
    std::memset(m_endRecord, 0, sizeof m_endRecord);
    // Bytes 4 to 7 of the end record stay zero; WriteEndOfCentralDirectory fills it from byte 8
    // on.
    FieldWriter(m_endRecord).U32(kEndSignature);
    m_pWorkBuffer = new char[WORK_BUFFER_SIZE];
}

CZipFile::~CZipFile() {
    if (!m_bComplete)
        Abandon();
    // Both pointers are cleared in the caller's structure, so it does not keep pointers to deleted
    // files.
    for (CFile** ppFile : {&m_pParams->pInput, &m_pParams->pOutput}) {
        if (*ppFile && (*ppFile)->m_hFile != CFile::hFileNull)
            (*ppFile)->Abort();
        delete *ppFile;
        *ppFile = NULL;
    }
    delete[] m_pWorkBuffer;
    while (m_pFirst) {
        CentralEntry* pNext = m_pFirst->pNext;
        // Entries come from malloc in AppendEntry, so they go back through free, not delete.
        std::free(m_pFirst);
        m_pFirst = pNext;
    }
}

CString CZipFile::ArchivePath(LPCTSTR lpszPath) {
    CString strPath(lpszPath);
    int nNameStart = 0;
    for (int i = strPath.GetLength() - 1; i >= 0; --i) {
        TCHAR ch = strPath[i];
        if (ch == '\\' || ch == '/' || ch == ':') {
            nNameStart = i + 1;
            break;
        }
    }
    int nDot = strPath.ReverseFind('.');
    // A dot in a directory name is no extension: "C:\a.b\out" has its name at 7 and its last dot
    // at 4, so it becomes "C:\a.b\out.ZIP".
    if (nDot < nNameStart)
        nDot = -1;
    if (nDot >= 0 && strPath.Mid(nDot).CompareNoCase(".zip") == 0)
        return strPath;
    return (nDot >= 0 ? strPath.Left(nDot) : strPath) + ".ZIP";
}

// Works part by part, and ".." is dropped rather than resolved: "C:\data\..\x\a.txt" is stored as
// "data/x/a.txt".
CString CZipFile::StoredName(LPCTSTR lpszPath) {
    CString strPath(lpszPath);
    if (strPath.GetLength() >= 2 && strPath[1] == ':')
        strPath = strPath.Mid(2);
    strPath.Replace('\\', '/');
    CString strName;
    int nStart = 0;
    while (nStart <= strPath.GetLength()) {
        int nEnd = strPath.Find('/', nStart);
        if (nEnd < 0)
            nEnd = strPath.GetLength();
        CString strPart = strPath.Mid(nStart, nEnd - nStart);
        // Parts that would climb out of the extraction directory, or mean nothing, go.
        if (!strPart.IsEmpty() && strPart != "." && strPart != "..") {
            if (!strName.IsEmpty())
                strName += '/';
            strName += strPart;
        }
        // After the last part this lands one past the length, which ends the loop.
        nStart = nEnd + 1;
    }
    return strName;
}

// The zero timeout makes this a poll. Without a stop event the run cannot be stopped here.
void CZipFile::StopCheck(const tagCOMPRESS_PARAMS* pParams) {
    if (pParams->hStop && WaitForSingleObject(pParams->hStop, 0) == WAIT_OBJECT_0)
        ThrowZipException("compression processing stopped.");
}

// Leaves m_nWritten alone: each caller counts its own bytes, and the header rewrite must not count
// any.
void CZipFile::WriteBytes(tagCOMPRESS_PARAMS* pParams, const void* pData, UINT nCount) {
    StopCheck(pParams);
    if (nCount == 0)
        return;
    pParams->pOutput->Write(pData, nCount);
    pParams->pOutput->Flush();
}

// implode calls this for input. It keeps the size and CRC of the file as they are read, and
// anything thrown here ends the implode call and reaches AddFile.
unsigned int CZipFile::ReadCallback(char* buf, unsigned int* size, void* param) {
    tagCOMPRESS_PARAMS* pParams = static_cast<tagCOMPRESS_PARAMS*>(param);
    StopCheck(pParams);
    unsigned int nRead = pParams->pInput->Read(buf, *size);
    // The sum is made in 64 bits before the counter is changed; in 32 bits it would wrap and pass
    // the test.
    if (ULONGLONG(pParams->nUncompressedSize) + nRead > kMax32)
        ThrowZipException(Formatted("file too large for a zip archive : %s.",
                                    pParams->pInput->GetFilePath()));
    pParams->nUncompressedSize += nRead;
    // Each block continues from the CRC of the one before. AddFileBody sets the starting value and
    // inverts the last one.
    pParams->nCrc = crc32(buf, &nRead, &pParams->nCrc);
    return nRead;
}

void CZipFile::WriteCallback(char* buf, unsigned int* size, void* param) {
    tagCOMPRESS_PARAMS* pParams = static_cast<tagCOMPRESS_PARAMS*>(param);
    StopCheck(pParams);
    if (ULONGLONG(pParams->nCompressedSize) + *size > kMax32)
        ThrowZipException(Formatted("file too large for a zip archive : %s.",
                                    pParams->pInput->GetFilePath()));
    WriteBytes(pParams, buf, *size);
    // Counted only once the write has succeeded.
    pParams->nCompressedSize += *size;
}

// Checks the position before it is narrowed to 32 bits, so an offset that does not fit throws
// instead of being cut off.
DWORD CZipFile::CheckedOffset() const {
    if (m_nWritten > kMax32)
        ThrowZipException("zip archive too large.");
    return static_cast<DWORD>(m_nWritten);
}

void CZipFile::Open(CString& strPath) {
    StopCheck(m_pParams);
    // The caller's string is changed too, so it learns the name really used.
    strPath = ArchivePath(strPath);
    CFileException error;
    if (!m_pParams->pOutput->Open(strPath, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite,
                                  &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, strPath);
    // Set only after the file is open, so a failed Open leaves Abandon nothing to delete.
    m_strArchivePath = strPath;
    m_nWritten = 0;
}

// Any failure, a stop request included, gives up the whole archive and not just this file. The
// exception is then passed on unchanged.
void CZipFile::AddFile(LPCTSTR lpszPath) {
    try {
        AddFileBody(lpszPath);
    } catch (...) {
        Abandon();
        throw;
    }
}

void CZipFile::AddFileBody(LPCTSTR lpszPath) {
    StopCheck(m_pParams);
    CFileStatus status;
    if (!CFile::GetStatus(lpszPath, status))
        ThrowZipException(Formatted("file not found : %s.", lpszPath));
    // The end record counts entries in 16 bits.
    if (m_nEntries >= 0xFFFF)
        ThrowZipException("too many files for a zip archive.");
    // Up to 65,535 entries are accepted. Counting before the work is done does no harm, since a
    // failure from here on abandons the archive.
    ++m_nEntries;

    CString strName = StoredName(lpszPath);
    if (strName.GetLength() > 0xFFFF)
        ThrowZipException(Formatted("file name too long : %s.", lpszPath));

    WORD wTime, wDate;
    DosDateTime(status.m_mtime, wTime, wDate);
    BYTE header[LOCAL_HEADER_SIZE];
    FieldWriter(header)
        .U32(kLocalSignature)
        .U16(kVersionNeeded)
        .U16(0) // flags
        .U16(kMethodImplode)
        .U16(wTime)
        .U16(wDate)
        .U32(0) // CRC-32, rewritten below
        .U32(0) // compressed size
        .U32(0) // uncompressed size
        .U16(static_cast<UINT>(strName.GetLength()))
        .U16(0); // extra field length
    // Taken before the header is written, so it is the header's own position.
    m_dwLocalHeaderOffset = CheckedOffset();
    // Header and name go out as one block: every write is flushed, and flushes are dear.
    std::vector<BYTE> block(header, header + LOCAL_HEADER_SIZE);
    block.insert(block.end(), static_cast<LPCTSTR>(strName), static_cast<LPCTSTR>(strName) + strName.GetLength());
    WriteBytes(m_pParams, block.data(), static_cast<UINT>(block.size()));
    m_nWritten += block.size();

    // The CRC starts with all bits set and is inverted after the last block.
    m_pParams->nCrc = 0xFFFFFFFF;
    m_pParams->nCompressedSize = 0;
    m_pParams->nUncompressedSize = 0;
    CFileException error;
    if (!m_pParams->pInput->Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, lpszPath);
    // Pulls the input through ReadCallback and pushes the result through WriteCallback. m_pParams
    // is handed back to both as their param.
    UINT nResult = implode(m_pParams->pfnRead, m_pParams->pfnWrite, m_pWorkBuffer, m_pParams,
                           &m_pParams->nType, &m_pParams->nDictSize);
    if (nResult != CMP_NO_ERROR) {
        LPCTSTR lpszReason = nResult == CMP_INVALID_DICTSIZE ? "invalid dictionary size."
                             : nResult == CMP_INVALID_MODE   ? "invalid compression mode."
                                                             : "no error text available.";
        CString strText;
        // The reasons end with their own period.
        strText.Format("Error imploding file %s - %s\n", lpszPath, lpszReason);
        ThrowZipException(strText);
    }
    // The same CFile object is opened again for the next file, so it has to be closed here.
    m_pParams->pInput->Close();
    m_nWritten += m_pParams->nCompressedSize;

    // Rewrite CRC-32 and sizes; the uncompressed size is what was read, not what the status said.
    m_pParams->nCrc = ~m_pParams->nCrc;
    // The CRC lies behind the 4-byte signature and five 2-byte fields, at offset 14. The copy in
    // memory is changed as well, because AppendEntry reads the final values from it.
    FieldWriter(header + 14)
        .U32(m_pParams->nCrc)
        .U32(m_pParams->nCompressedSize)
        .U32(m_pParams->nUncompressedSize);
    // Seek takes a LONG, so a position above LONG_MAX is refused before the cast could change it.
    ULONGLONG nSeekTo = ULONGLONG(m_dwLocalHeaderOffset) + 14;
    if (nSeekTo > LONG_MAX ||
        m_pParams->pOutput->Seek(static_cast<LONG>(nSeekTo), CFile::begin) != static_cast<LONG>(nSeekTo))
        ThrowZipException("Error seeking to local header position.");
    WriteBytes(m_pParams, header + 14, 12);
    // Back to the end, or the next header would overwrite the data of this file. m_nWritten stays,
    // as the 12 bytes replaced others.
    m_pParams->pOutput->SeekToEnd();

    AppendEntry(header, strName, m_dwLocalHeaderOffset);
}

// Copies its fields from the local header, so it must run after the CRC and sizes are filled in.
void CZipFile::AppendEntry(const BYTE* pLocal, const CString& strName, DWORD dwOffset) {
    UINT nNameLength = static_cast<UINT>(strName.GetLength());
    // The name follows the entry in the same block. It has no terminator; nNameLength gives its
    // end.
    void* pMemory = std::malloc(sizeof(CentralEntry) + nNameLength);
    if (!pMemory)
        AfxThrowMemoryException();
    CentralEntry* pEntry = static_cast<CentralEntry*>(pMemory);
    pEntry->pNext = NULL;
    pEntry->nNameLength = nNameLength;
    std::memcpy(pEntry->name, static_cast<LPCTSTR>(strName), nNameLength);
    FieldWriter(pEntry->header)
        .U32(kCentralSignature)
        .U16(kVersionMadeBy)
        .U16(GetU16(pLocal + 4))   // version needed
        .U16(GetU16(pLocal + 6))   // flags
        .U16(GetU16(pLocal + 8))   // method
        .U16(GetU16(pLocal + 10))  // time
        .U16(GetU16(pLocal + 12))  // date
        .U32(GetU32(pLocal + 14))  // CRC-32
        .U32(GetU32(pLocal + 18))  // compressed size
        .U32(GetU32(pLocal + 22))  // uncompressed size
        .U16(nNameLength)
        .U16(0)  // extra field length
        .U16(0)  // comment length
        .U16(0)  // disk number start
        .U16(0)  // internal attributes
        .U32(0)  // external attributes
        .U32(dwOffset);
    // The running total becomes the directory size in the end record.
    m_nCentralSize += CENTRAL_HEADER_SIZE + nNameLength;
    // Adding at the tail keeps the directory in the order the files were added.
    if (m_pLast)
        m_pLast->pNext = pEntry;
    else
        m_pFirst = pEntry;
    m_pLast = pEntry;
}

void CZipFile::WriteCentralDirectory() {
    try {
        StopCheck(m_pParams);
        // The directory starts where the last file's data ends, so no file may be added after
        // this.
        m_dwCentralOffset = CheckedOffset();
        // Entries are gathered into large blocks, each written and flushed once.
        const size_t nBlock = 1 << 16;
        std::vector<BYTE> block;
        block.reserve(nBlock);
        for (CentralEntry* pEntry = m_pFirst; pEntry; pEntry = pEntry->pNext) {
            // An entry with the longest name takes 46 + 65,535 = 65,581 bytes, more than a block.
            // The empty test lets it go into a block of its own, which then grows.
            if (!block.empty() && block.size() + CENTRAL_HEADER_SIZE + pEntry->nNameLength > nBlock) {
                WriteBytes(m_pParams, block.data(), static_cast<UINT>(block.size()));
                block.clear();
            }
            block.insert(block.end(), pEntry->header, pEntry->header + CENTRAL_HEADER_SIZE);
            block.insert(block.end(), pEntry->name, pEntry->name + pEntry->nNameLength);
        }
        // Puts out the last, partly filled block. For an archive without files the count is 0 and
        // nothing is written.
        WriteBytes(m_pParams, block.data(), static_cast<UINT>(block.size()));
        m_nWritten += m_nCentralSize;
    } catch (...) {
        Abandon();
        throw;
    }
}

void CZipFile::WriteEndOfCentralDirectory() {
    try {
        StopCheck(m_pParams);
        if (m_nCentralSize > kMax32)
            ThrowZipException("zip archive too large.");
        // The entry count goes in twice, for this disk and for the whole archive, which are the
        // same here.
        FieldWriter(m_endRecord + 8)
            .U16(m_nEntries)
            .U16(m_nEntries)
            .U32(static_cast<DWORD>(m_nCentralSize))
            .U32(m_dwCentralOffset)
            .U16(0); // no archive comment
        WriteBytes(m_pParams, m_endRecord, END_RECORD_SIZE);
        m_nWritten += END_RECORD_SIZE;
        m_pParams->pOutput->Close();
        // Set only after Close has succeeded, so a failure while closing still deletes the
        // archive.
        m_bComplete = TRUE;
    } catch (...) {
        Abandon();
        throw;
    }
}

// A failed or stopped archive is closed and deleted, so no partial archive is left behind
// under the name a complete one would have.
void CZipFile::Abandon() {
    // Both files are closed first, since Windows does not delete a file opened without delete
    // sharing. Abort closes without throwing.
    for (CFile* pFile : {m_pParams->pInput, m_pParams->pOutput})
        if (pFile && pFile->m_hFile != CFile::hFileNull)
            pFile->Abort();
    if (!m_strArchivePath.IsEmpty()) {
        // A failed delete is swallowed: this runs inside handlers and the destructor, where a new
        // exception would hide the first or end the program.
        try {
            CFile::Remove(m_strArchivePath);
        } catch (CException* e) {
            e->Delete();
        }
        // Makes a second call harmless, such as the destructor's after a failed AddFile.
        m_strArchivePath.Empty();
    }
}
