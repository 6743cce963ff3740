// The zip archive writer: a local header per file, the file imploded through our compression
// library, the header rewritten with CRC-32 and sizes, then the central directory and the end
// record. Every step polls the run's stop event. Failures throw CZipException (CFileException
// when a file cannot be opened); the partial archive is then removed.
#pragma once

#include <windows.h>

#include "implode.h"
#include "qelafx/file.h"
#include "qelafx/object.h"
#include "qelafx/string.h"

// The caller's compression parameters, handed to implode and to both callbacks.
struct tagCOMPRESS_PARAMS {
    CFile* pInput;          // created and deleted by CZipFile
    CFile* pOutput;         // likewise
    HANDLE hStop;           // the caller's manual-reset event: signalled means stop
    UINT nType;             // CMP_BINARY
    UINT nDictSize;         // 4096
    UINT nCrc;              // running CRC-32 of the current file (not yet inverted)
    UINT nCompressedSize;   // bytes implode wrote for the current file
    cmp_read_fn pfnRead;    // installed by CZipFile
    cmp_write_fn pfnWrite;  // installed by CZipFile
    UINT nUncompressedSize; // bytes read from the current file
};

class CZipFile : public CObject {
    DECLARE_DYNAMIC(CZipFile)
public:
    static const UINT WORK_BUFFER_SIZE = CMP_BUFFER_SIZE;
    static const UINT LOCAL_HEADER_SIZE = 30;
    static const UINT CENTRAL_HEADER_SIZE = 46;
    static const UINT END_RECORD_SIZE = 22;

    explicit CZipFile(tagCOMPRESS_PARAMS* pParams);
    ~CZipFile() override;

    // Creates the archive; a path whose extension is not ".zip" (any case) gets ".ZIP" instead
    // of its extension, in place.
    void Open(CString& strPath);
    void AddFile(LPCTSTR lpszPath);
    void WriteCentralDirectory();
    void WriteEndOfCentralDirectory();

    // The name a file is stored under: no drive, no leading slashes, no "." or ".." parts,
    // forward slashes.
    static CString StoredName(LPCTSTR lpszPath);
    // The archive path Open uses for a requested one.
    static CString ArchivePath(LPCTSTR lpszPath);

private:
    struct CentralEntry {
        CentralEntry* pNext;
        BYTE header[CENTRAL_HEADER_SIZE];
        UINT nNameLength;
        char name[1]; // nNameLength bytes, allocated with the entry
    };

    static void StopCheck(const tagCOMPRESS_PARAMS* pParams);
    static unsigned int ReadCallback(char* buf, unsigned int* size, void* param);
    static void WriteCallback(char* buf, unsigned int* size, void* param);
    static void WriteBytes(tagCOMPRESS_PARAMS* pParams, const void* pData, UINT nCount);

    void AddFileBody(LPCTSTR lpszPath);
    void AppendEntry(const BYTE* pLocalHeader, const CString& strName, DWORD dwOffset);
    void Abandon();
    DWORD CheckedOffset() const;

    tagCOMPRESS_PARAMS* m_pParams;
    CentralEntry* m_pFirst;
    CentralEntry* m_pLast;
    char* m_pWorkBuffer;
    BYTE m_endRecord[END_RECORD_SIZE];
    ULONGLONG m_nCentralSize;
    UINT m_nEntries;
    DWORD m_dwLocalHeaderOffset;
    DWORD m_dwCentralOffset;
    ULONGLONG m_nWritten; // archive bytes so far, kept wide to catch the 4 GB limit
    CString m_strArchivePath;
    BOOL m_bComplete;
};
