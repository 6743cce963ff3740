/*
 * Moves values, strings and object graphs between memory and a CFile through one buffer, in a
 * little-endian byte layout. A CArchive either stores or loads for its whole life: the typed
 * operators end in Write or ReadExact, which check the mode before they touch the buffer. Objects
 * go through WriteObject and ReadObject, which number classes and objects in one shared sequence
 * so that repeats and cycles become short references. Loading has to repeat the order of the
 * storing calls, because an index is nothing but a position in that sequence. Close or Flush must
 * run before the file is used directly, since the buffer and the file position differ until then.
 */
#include "qelafx/archive.h"

#include <cstring>
#include <cstdint>
#include <new>
#include <unordered_map>
#include <vector>

#include "qelafx/exception.h"
#include "qelafx/file.h"

// Reference tables: storing maps each written class and object to its index; loading keeps, per
// index, what was read there (index 0 is the null reference).
struct CArchive::References {
    struct Entry {
        void* p;
        // Tells what p points to, so that a class index in the data cannot be taken for an object,
        // or the reverse.
        bool isClass;
        UINT schema;
    };
    // Keyed by address: a stored object has to stay alive and in place while the archive is in
    // use, or another object at the same address would be written as a reference to it.
    std::unordered_map<const void*, DWORD> stored;
    std::vector<Entry> loaded{Entry{nullptr, false, 0}};
    // The next free index. It starts at 1 to match the null slot that loaded begins with: the
    // first object of a new class makes the class 1 and the object 2, and a second object of that
    // class gets 3.
    DWORD nMapCount = 1;
};

namespace {

const UINT kMinBufSize = 128;

// The path serves error reports, so a failure to get it gives an empty name instead of stopping
// the archive from being built.
CString FilePathOf(CFile* pFile)
{
    if (pFile == NULL)
        return CString();
    try {
        return pFile->GetFilePath();
    } catch (CException* e) {
        e->Delete();
        return CString();
    }
}

} // namespace

// The file is borrowed, as is a caller's buffer that comes with a positive size. Otherwise the
// archive allocates its own buffer of at least kMinBufSize bytes, so a zero or negative nBufSize
// gives 128.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pDocument(NULL),
      m_strFileName(FilePathOf(pFile)),
      m_pFile(pFile),
      m_nMode(nMode),
      m_lpBuf(nBufSize > 0 ? static_cast<BYTE*>(lpBuf) : NULL),
      m_bUserBuf(lpBuf != NULL && nBufSize > 0), // a caller's buffer without a size is not used
      m_nBufSize(nBufSize < (int)kMinBufSize ? kMinBufSize : (UINT)nBufSize),
      m_nBufCur(0),
      m_nBufMax(0),
      m_nObjectSchema((UINT)-1),
      m_pRefs(NULL)
{
    // A caller's buffer keeps its true size even below the minimum; the raised value would let
    // reads and writes run past its end.
    if (m_bUserBuf)
        m_nBufSize = (UINT)nBufSize;
    if (!m_bUserBuf) {
        // The nothrow form returns NULL, so that callers see the class layer's memory exception
        // and not std::bad_alloc.
        m_lpBuf = new (std::nothrow) BYTE[m_nBufSize];
        if (m_lpBuf == NULL)
            AfxThrowMemoryException();
    }
}

// Errors from the final flush are swallowed, because an exception must not leave a destructor.
// Code that needs to know whether the last bytes were written has to call Close itself. With
// bNoFlushOnDelete set, whatever is still buffered is dropped.
CArchive::~CArchive()
{
    if (m_pFile != NULL && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    }
    if (!m_bUserBuf)
        delete[] m_lpBuf;
    // Frees the index tables alone; the objects they point to belong to whoever read or wrote
    // them.
    delete m_pRefs;
}

// Creates the tables on first use, so an archive that holds plain values does without them.
CArchive::References& CArchive::Refs()
{
    if (m_pRefs == NULL)
        m_pRefs = new References;
    return *m_pRefs;
}

void CArchive::Throw(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName.IsEmpty() ? NULL : (LPCTSTR)m_strFileName);
}

// A wrong mode is reported before a missing file. The file pointer is NULL after Close or Abort,
// so a later read ends here with an exception.
void CArchive::CheckLoading() const
{
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
    if (m_pFile == NULL)
        Throw(CArchiveException::generic);
}

void CArchive::CheckStoring() const
{
    if (!IsStoring())
        Throw(CArchiveException::readOnly);
    if (m_pFile == NULL)
        Throw(CArchiveException::generic);
}

// Hands the schema out once: the second call gives (UINT)-1 until another object or class is read.
// A Serialize that needs the value more than once must keep it.
UINT CArchive::GetObjectSchema()
{
    UINT nResult = m_nObjectSchema;
    m_nObjectSchema = (UINT)-1;
    return nResult;
}

// ---- raw bytes -------------------------------------------------------------------------------

void CArchive::FillBuffer()
{
    m_nBufCur = 0;
    m_nBufMax = m_pFile->Read(m_lpBuf, m_nBufSize);
}

// Returns fewer than nMax bytes when the file ends first, and that is not an error here; ReadExact
// is the form that throws.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    BYTE* dest = static_cast<BYTE*>(lpBuf);
    UINT nRead = 0;
    while (nRead < nMax) {
        // With the buffer used up, the file position equals the archive position, so the direct
        // read below cannot skip or repeat bytes.
        if (m_nBufCur == m_nBufMax) {
            UINT nLeft = nMax - nRead;
            if (nLeft >= m_nBufSize) {
                // Large reads go straight to the file.
                UINT n = m_pFile->Read(dest + nRead, nLeft);
                // A short but non-zero read goes round the loop again; zero bytes is what counts
                // as the end of the file.
                if (n == 0)
                    break;
                nRead += n;
                continue;
            }
            FillBuffer();
            if (m_nBufMax == 0)
                break;
        }
        UINT n = m_nBufMax - m_nBufCur;
        if (n > nMax - nRead)
            n = nMax - nRead;
        std::memcpy(dest + nRead, m_lpBuf + m_nBufCur, n);
        m_nBufCur += n;
        nRead += n;
    }
    return nRead;
}

void CArchive::ReadExact(void* lpBuf, UINT nBytes)
{
    if (Read(lpBuf, nBytes) != nBytes)
        Throw(CArchiveException::endOfFile);
}

// The count is cleared before the write, so that if Write throws, a later Flush or Close does not
// send the same bytes again.
void CArchive::FlushBuffer()
{
    if (m_nBufCur > 0) {
        UINT n = m_nBufCur;
        m_nBufCur = 0;
        m_pFile->Write(m_lpBuf, n);
    }
}

// Bytes reach the file in call order. With a 128-byte buffer holding 100, a write of 300 first
// copies 28 and flushes, then sends the other 272 straight to the file.
void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    const BYTE* src = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0) {
        // Going around the buffer is allowed only while it is empty; otherwise these bytes would
        // overtake the ones already waiting.
        if (m_nBufCur == 0 && nMax >= m_nBufSize) {
            m_pFile->Write(src, nMax);
            return;
        }
        UINT n = m_nBufSize - m_nBufCur;
        if (n > nMax)
            n = nMax;
        std::memcpy(m_lpBuf + m_nBufCur, src, n);
        m_nBufCur += n;
        src += n;
        nMax -= n;
        // Flushing as soon as the buffer is full leaves room for at least one byte at the top of
        // the loop, so n is not 0 and the loop moves on.
        if (m_nBufCur == m_nBufSize)
            FlushBuffer();
    }
}

// When loading, the file has been read ahead of the caller. With 128 bytes buffered and 40
// consumed, the file is moved back by 88, so direct use of it continues at the right byte.
void CArchive::Flush()
{
    if (m_pFile == NULL)
        return;
    if (IsStoring()) {
        FlushBuffer();
    } else if (m_nBufMax != m_nBufCur) {
        // Give the unread bytes back to the file.
        m_pFile->Seek(-(LONG)(m_nBufMax - m_nBufCur), CFile::current);
        m_nBufCur = m_nBufMax = 0;
    }
}

// Detaches the archive even when the flush fails, so that the destructor does not try again. The
// CFile itself stays open for its owner, and a second call does nothing.
void CArchive::Close()
{
    if (m_pFile == NULL)
        return;
    try {
        Flush();
    } catch (...) {
        m_pFile = NULL;
        throw;
    }
    m_pFile = NULL;
}

// Drops unwritten bytes without touching the file, so it cannot fail on a file that is already in
// error.
void CArchive::Abort()
{
    m_pFile = NULL;
    m_nBufCur = m_nBufMax = 0;
}

// Writes the characters alone, with neither terminator nor line end; the caller adds "\n" if
// ReadString is to find the line again.
void CArchive::WriteString(LPCTSTR lpsz)
{
    if (lpsz != NULL)
        Write(lpsz, (UINT)std::strlen(lpsz));
}

// FALSE means that no byte was left. An empty line gives TRUE with an empty string, and a last
// line without "\n" is still returned.
BOOL CArchive::ReadString(CString& rString)
{
    rString.Empty();
    BYTE ch;
    bool any = false;
    CString line;
    while (Read(&ch, 1) == 1) {
        any = true;
        if (ch == '\n')
            break;
        line += (char)ch;
    }
    if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
        line.Delete(line.GetLength() - 1);
    rString = line;
    return any;
}

// Stores at most nMax - 1 characters plus the terminator. A longer line is returned in parts, the
// rest staying in the archive for the next call. NULL means that nothing was read.
LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax)
{
    if (lpsz == NULL || nMax == 0)
        return NULL;
    UINT n = 0;
    BYTE ch;
    bool any = false;
    while (n + 1 < nMax && Read(&ch, 1) == 1) {
        any = true;
        if (ch == '\n')
            break;
        lpsz[n++] = (char)ch;
    }
    if (n > 0 && lpsz[n - 1] == '\r')
        --n;
    lpsz[n] = '\0';
    return any ? lpsz : NULL;
}

// ---- primitives --------------------------------------------------------------------------------

namespace {

// Shifting instead of copying memory makes the bytes independent of the host's byte order: the
// WORD 0x1234 becomes 34 12.
template <class T>
void PutLE(BYTE* out, T v)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        out[i] = (BYTE)((uint64_t)v >> (8 * i));
}

template <class T>
T GetLE(const BYTE* in)
{
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= (uint64_t)in[i] << (8 * i);
    return (T)v;
}

} // namespace

CArchive& CArchive::operator<<(BYTE by)
{
    Write(&by, 1);
    return *this;
}

CArchive& CArchive::operator<<(WORD w)
{
    BYTE b[2];
    PutLE(b, w);
    Write(b, 2);
    return *this;
}

CArchive& CArchive::operator<<(LONG l)
{
    return *this << (DWORD)l;
}

CArchive& CArchive::operator<<(DWORD dw)
{
    BYTE b[4];
    PutLE(b, (uint32_t)dw);
    Write(b, 4);
    return *this;
}

CArchive& CArchive::operator<<(float f)
{
    // Goes through the bit pattern, so the value comes back exactly, with no rounding or text
    // conversion.
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return *this << (DWORD)bits;
}

CArchive& CArchive::operator<<(double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    BYTE b[8];
    PutLE(b, bits);
    Write(b, 8);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& by)
{
    ReadExact(&by, 1);
    return *this;
}

CArchive& CArchive::operator>>(WORD& w)
{
    BYTE b[2];
    ReadExact(b, 2);
    w = GetLE<WORD>(b);
    return *this;
}

CArchive& CArchive::operator>>(LONG& l)
{
    DWORD dw;
    *this >> dw;
    l = (LONG)dw;
    return *this;
}

CArchive& CArchive::operator>>(DWORD& dw)
{
    BYTE b[4];
    ReadExact(b, 4);
    dw = GetLE<uint32_t>(b);
    return *this;
}

CArchive& CArchive::operator>>(float& f)
{
    DWORD bits;
    *this >> bits;
    uint32_t v = bits;
    std::memcpy(&f, &v, 4);
    return *this;
}

CArchive& CArchive::operator>>(double& d)
{
    BYTE b[8];
    ReadExact(b, 8);
    uint64_t bits = GetLE<uint64_t>(b);
    std::memcpy(&d, &bits, 8);
    return *this;
}

// 0xFFFF is the escape to the long form, so that count itself needs it too: 65534 takes two bytes,
// 65535 takes six.
void CArchive::WriteCount(DWORD dwCount)
{
    if (dwCount < 0xFFFF) {
        *this << (WORD)dwCount;
    } else {
        *this << (WORD)0xFFFF;
        *this << dwCount;
    }
}

DWORD CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount;
    *this >> dwCount;
    return dwCount;
}

// ---- strings -------------------------------------------------------------------------------------

CArchive& AFXAPI operator<<(CArchive& ar, const CString& string)
{
    // The length takes 1, 3 or 7 bytes: 254 fits the single byte, 255 needs 0xFF and a WORD, and
    // 65534 already goes to the DWORD form.
    DWORD nLen = (DWORD)string.GetLength();
    if (nLen < 0xFF) {
        ar << (BYTE)nLen;
    } else if (nLen < 0xFFFE) { // 0xFFFE would read as the wide-character marker
        ar << (BYTE)0xFF << (WORD)nLen;
    } else {
        ar << (BYTE)0xFF << (WORD)0xFFFF << nLen;
    }
    ar.Write((LPCTSTR)string, nLen);
    return ar;
}

namespace {

[[noreturn]] void ThrowFor(const CArchive& ar, int cause)
{
    AfxThrowArchiveException(cause, ar.m_strFileName.IsEmpty() ? NULL : (LPCTSTR)ar.m_strFileName);
}

// Length prefix of a string; wide is set when the 0xFF 0xFFFE marker of a wide-character build
// came first.
DWORD ReadStringLength(CArchive& ar, bool& wide)
{
    wide = false;
    BYTE bLen;
    ar >> bLen;
    if (bLen < 0xFF)
        return bLen;
    WORD wLen;
    ar >> wLen;
    if (wLen == 0xFFFE) {
        wide = true;
        // After the marker the length starts over in its usual form, from the single byte up, and
        // now counts two-byte units.
        ar >> bLen;
        if (bLen < 0xFF)
            return bLen;
        ar >> wLen;
    }
    if (wLen < 0xFFFF)
        return wLen;
    DWORD dwLen;
    ar >> dwLen;
    return dwLen;
}

} // namespace

// The text is built in a local string, so the caller's string keeps its old value if the data is
// bad or ends early.
CArchive& AFXAPI operator>>(CArchive& ar, CString& string)
{
    bool wide;
    // The limit keeps the lengths passed to GetBuffer and ReleaseBuffer below within the range of
    // an int.
    DWORD nLen = ReadStringLength(ar, wide);
    if (nLen > 0x7FFFFFF0u)
        ThrowFor(ar, CArchiveException::badIndex);

    // Read in pieces: a corrupt length then ends in endOfFile, not in a huge allocation.
    CString result;
    DWORD nDone = 0;
    const DWORD kPiece = 4096;
    while (nDone < nLen) {
        DWORD n = nLen - nDone < kPiece ? nLen - nDone : kPiece;
        char* p = result.GetBuffer((int)(nDone + n));
        if (wide) {
            BYTE units[2 * kPiece];
            if (ar.Read(units, 2 * n) != 2 * n) {
                result.ReleaseBuffer((int)nDone);
                ThrowFor(ar, CArchiveException::endOfFile);
            }
            // Units are low byte first. Those below 0x100 keep their value as one char; the others
            // have no single-byte form here and become '?'.
            for (DWORD i = 0; i < n; ++i) {
                WORD u = (WORD)(units[2 * i] | (units[2 * i + 1] << 8));
                p[nDone + i] = u < 0x100 ? (char)u : '?';
            }
        } else if (ar.Read(p + nDone, n) != n) {
            result.ReleaseBuffer((int)nDone);
            ThrowFor(ar, CArchiveException::endOfFile);
        }
        result.ReleaseBuffer((int)(nDone + n));
        nDone += n;
    }
    string = std::move(result);
    return ar;
}

// ---- classes and objects -----------------------------------------------------------------------

void CRuntimeClass::Store(CArchive& ar) const
{
    WORD nLen = (WORD)std::strlen(m_lpszClassName);
    ar << (WORD)m_wSchema << nLen;
    ar.Write(m_lpszClassName, nLen);
}

// Returns NULL for a name of 64 characters or more, which would not fit with its terminator, or
// for one FromName does not find. ReadClass turns both into badClass.
CRuntimeClass* PASCAL CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wTemp;
    ar >> wTemp;
    *pwSchemaNum = wTemp;
    WORD nLen;
    ar >> nLen;
    char szClassName[64];
    if (nLen >= sizeof(szClassName))
        return NULL;
    if (ar.Read(szClassName, nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    szClassName[nLen] = '\0';
    return FromName(szClassName);
}

// The first mention of a class writes its schema and name; later ones write its index, in a WORD
// with the class flag when small, else in a DWORD after wBigObjectTag.
void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    ASSERT(pClassRef != NULL);
    CheckStoring();
    if (pClassRef == NULL || pClassRef->m_wSchema == 0xFFFF)
        Throw(CArchiveException::badClass); // not a serializable class
    References& refs = Refs();
    auto it = refs.stored.find(pClassRef);
    if (it != refs.stored.end()) {
        DWORD nClassIndex = it->second;
        if (nClassIndex < wBigObjectTag) {
            *this << (WORD)(wClassTag | nClassIndex);
        } else {
            *this << wBigObjectTag;
            *this << (dwBigClassTag | nClassIndex);
        }
        return;
    }
    if (refs.nMapCount > nMaxMapCount)
        Throw(CArchiveException::badIndex);
    *this << wNewClassTag;
    pClassRef->Store(*this);
    // Numbered after Store has succeeded and before the object that follows, the same order in
    // which ReadClass and ReadObject fill their slots.
    refs.stored[pClassRef] = refs.nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (pOb == NULL) {
        *this << wNullTag;
        return;
    }
    References& refs = Refs();
    auto it = refs.stored.find(pOb);
    if (it != refs.stored.end()) {
        DWORD nObIndex = it->second;
        if (nObIndex < wBigObjectTag) {
            *this << (WORD)nObIndex;
        } else {
            *this << wBigObjectTag;
            *this << nObIndex;
        }
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    if (refs.nMapCount > nMaxMapCount)
        Throw(CArchiveException::badIndex);
    // Registered before Serialize runs, so an object that leads back to itself is written as a
    // reference instead of recursing without end.
    refs.stored[pOb] = refs.nMapCount++;
    // Serialize is not const, but storing leaves the object as it was.
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Gives an index to an object that does not pass through WriteObject or ReadObject, so that others
// can refer to it. Both sides must call it at the same point in the sequence, or the later indexes
// no longer match.
void CArchive::MapObject(const CObject* pOb)
{
    References& refs = Refs();
    if (IsStoring()) {
        if (pOb != NULL && refs.stored.find(pOb) == refs.stored.end())
            refs.stored[pOb] = refs.nMapCount++;
    } else {
        refs.loaded.push_back(References::Entry{const_cast<CObject*>(pOb), false, 0});
        refs.nMapCount++;
    }
}

// Reads one tag, which announces a new class, a class seen before, or an object reference. In the
// last case it returns NULL and leaves the index in *pObTag, for ReadObject to resolve.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    CheckLoading();
    References& refs = Refs();
    WORD wTag;
    *this >> wTag;
    DWORD obTag;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = ((DWORD)(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    if (!(obTag & dwBigClassTag)) {
        // An object reference where a class was expected.
        if (pObTag == NULL)
            Throw(CArchiveException::badIndex);
        *pObTag = obTag;
        return NULL;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        // Unknown names and classes that cannot be archived are equally foreign here.
        if (pClassRef == NULL || pClassRef->m_wSchema == 0xFFFF)
            Throw(CArchiveException::badClass);
        // A differing schema is accepted for a versionable class alone, whose Serialize can ask
        // GetObjectSchema which layout it is reading.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema && !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            Throw(CArchiveException::badSchema);
        refs.loaded.push_back(References::Entry{pClassRef, true, nSchema});
        refs.nMapCount++;
    } else {
        DWORD nClassIndex = obTag & ~dwBigClassTag;
        // The index must name a class read earlier, not an object or a slot not yet filled.
        if (nClassIndex == 0 || nClassIndex >= refs.loaded.size() || !refs.loaded[nClassIndex].isClass)
            Throw(CArchiveException::badIndex);
        pClassRef = static_cast<CRuntimeClass*>(refs.loaded[nClassIndex].p);
        nSchema = refs.loaded[nClassIndex].schema;
    }

    if (pClassRefRequested != NULL && !pClassRef->IsDerivedFrom(pClassRefRequested))
        Throw(CArchiveException::badClass);

    if (pSchema != NULL)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

// A new object passes to the caller, but a reference returns the pointer handed out earlier. The
// same address can therefore come back several times and must not be deleted once per read.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema;
    DWORD obTag;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    References& refs = Refs();

    if (pClassRef == NULL) {
        // A reference to an object read before (0 is NULL).
        if (obTag >= refs.loaded.size() || refs.loaded[obTag].isClass)
            Throw(CArchiveException::badIndex);
        CObject* pOb = static_cast<CObject*>(refs.loaded[obTag].p);
        if (pOb != NULL && pClassRefRequested != NULL && !pOb->IsKindOf(pClassRefRequested))
            Throw(CArchiveException::badClass);
        return pOb;
    }

    if (pClassRef->m_pfnCreateObject == NULL)
        Throw(CArchiveException::badClass);
    CObject* pOb = pClassRef->CreateObject();
    if (pOb == NULL)
        AfxThrowMemoryException();

    // Known under its index before its data is read, so the data may refer back to it.
    size_t nIndex = refs.loaded.size();
    // Reading nested objects appends to this vector and may move its storage, so the slot is found
    // again by index, not by a kept pointer.
    refs.loaded.push_back(References::Entry{pOb, false, 0});
    refs.nMapCount++;

    // Serialize may read further objects that set their own schema; saving it here gives the outer
    // object its value back afterwards.
    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // Nobody was handed this object yet: free it instead of leaking it, and make sure no
        // later reference can reach it.
        refs.loaded[nIndex].p = NULL;
        m_nObjectSchema = nSchemaSave;
        delete pOb;
        throw;
    }
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

// The tables grow as needed, so the sizing parameters have no effect here or in SetLoadParams.
void CArchive::SetStoreParams(UINT, UINT) {}

void CArchive::SetLoadParams(UINT) {}

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

// Passes no requested class, so an object of any archivable class is accepted; the caller has to
// check the type before casting down.
CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(NULL);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(NULL);
    return ar;
}
