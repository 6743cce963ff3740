// CArchive: the class library's binary archive over a CFile. Byte format:
//  - integers little-endian at their own width, floats as IEEE bytes;
//  - a count (WriteCount) as a WORD, or 0xFFFF and a DWORD;
//  - a CString as a BYTE length (< 0xFF), or 0xFF and a WORD length (< 0xFFFE), or 0xFF, 0xFFFF and a
//    DWORD length, then the characters (a 0xFF 0xFFFE prefix marks wide characters on loading);
//  - an object reference as a WORD tag: 0 for NULL; 0xFFFF (new class) then the class's schema WORD,
//    name length WORD and name bytes, then the object's data; 0x8000 | index for a class seen before,
//    then the object's data; a plain index for an object written before. Classes and objects share one
//    index sequence starting at 1. Indexes from 0x7FFF on are written as the WORD 0x7FFF and a DWORD
//    (with 0x80000000 set for a class).
#pragma once

#include <windows.h>

#include "qelafx/object.h"
#include "qelafx/string.h"

class CFile;
class CDocument;

// Tags of the object-reference protocol.
#define wNullTag ((WORD)0)
#define wNewClassTag ((WORD)0xFFFF)
#define wClassTag ((WORD)0x8000)
#define dwBigClassTag ((DWORD)0x80000000)
#define wBigObjectTag ((WORD)0x7FFF)
#define nMaxMapCount ((DWORD)0x3FFFFFFE)

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // The archive reads or writes pFile through a buffer of nBufSize bytes (lpBuf: the caller's, or
    // NULL for one of its own). The file stays the caller's.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = NULL);
    // Storing archives flush on destruction unless bNoFlushOnDelete was given; errors there are dropped,
    // so call Close() to see them.
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const { return m_nBufCur == m_nBufMax; }
    CFile* GetFile() const { return m_pFile; }

    // Schema of the object being loaded; reading it resets it to (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read returns how many it got (fewer only at the end of the file).
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Storing: writes the buffer to the file. Loading: moves the file back over unread buffered bytes.
    void Flush();
    void Close();
    // Detaches without flushing (after an error).
    void Abort();

    // Text lines: WriteString writes the text as is; ReadString reads to the end of the line and drops
    // the "\r\n" or "\n". NULL / FALSE at the end of the file.
    void WriteString(LPCTSTR lpsz);
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    BOOL ReadString(CString& rString);

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(LONG l);
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(short w) { return *this << (WORD)w; }
    CArchive& operator<<(char ch) { return *this << (BYTE)ch; }
#ifdef _WIN32
    // On Windows LONG and DWORD are long types; int and unsigned need their own (4-byte) forms.
    CArchive& operator<<(int i) { return *this << (LONG)i; }
    CArchive& operator<<(unsigned u) { return *this << (DWORD)u; }
#endif

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(short& w) { return *this >> (WORD&)w; }
    CArchive& operator>>(char& ch) { return *this >> (BYTE&)ch; }
#ifdef _WIN32
    CArchive& operator>>(int& i) { return *this >> (LONG&)i; }
    CArchive& operator>>(unsigned& u) { return *this >> (DWORD&)u; }
#endif

    // Object references (see the format above). ReadObject creates the object through its run-time
    // class and checks it against pClass (when given): a wrong class raises badClass, a bad tag or
    // index badIndex, an unknown schema badSchema.
    CObject* ReadObject(const CRuntimeClass* pClass);
    void WriteObject(const CObject* pOb);
    // Makes pOb known under the next index without writing it (for objects serialized by hand).
    void MapObject(const CObject* pOb);

    void WriteClass(const CRuntimeClass* pClassRef);
    // Reads a class reference. With pObTag, an object back-reference is allowed instead and returns
    // NULL with its index in *pObTag.
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = NULL, UINT* pSchema = NULL, DWORD* pObTag = NULL);
    void SerializeClass(const CRuntimeClass* pClassRef);

    // Hash table size and growth of the reference tables; kept for source compatibility.
    void SetStoreParams(UINT nHashSize = 2053, UINT nBlockSize = 128);
    void SetLoadParams(UINT nGrowBy = 1024);

    DWORD ReadCount();
    void WriteCount(DWORD dwCount);

    CDocument* m_pDocument;
    CString m_strFileName;

private:
    struct References;

    void ReadExact(void* lpBuf, UINT nBytes);
    void FillBuffer();
    void FlushBuffer();
    void CheckLoading() const;
    void CheckStoring() const;
    [[noreturn]] void Throw(int cause) const;
    References& Refs();

    CFile* m_pFile;
    UINT m_nMode;
    BYTE* m_lpBuf;
    bool m_bUserBuf;
    UINT m_nBufSize;
    UINT m_nBufCur;
    UINT m_nBufMax;
    UINT m_nObjectSchema;
    References* m_pRefs;
};

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb);
CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb);
CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb);

CArchive& AFXAPI operator<<(CArchive& ar, const CString& string);
CArchive& AFXAPI operator>>(CArchive& ar, CString& string);
