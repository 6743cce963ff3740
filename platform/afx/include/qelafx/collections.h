// The class library's ready-made collections: arrays, lists and maps of bytes, words, pointers,
// objects and strings. Each is the matching template of afxtempl.h with its own run-time class and
// archive form (the archive forms are those of the class library; the pointer collections and
// CUIntArray are not serializable).
#pragma once

#include <afxtempl.h>

// ---- arrays --------------------------------------------------------------------------------

class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
public:
    void Serialize(CArchive& ar) override; // count, then the bytes
};

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
public:
    void Serialize(CArchive& ar) override; // count, then each WORD
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    void Serialize(CArchive& ar) override; // count, then each DWORD
};

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
public:
    void Serialize(CArchive& ar) override; // nothing: not serializable
};

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    void Serialize(CArchive& ar) override; // nothing: not serializable
};

// Holds object pointers; never deletes them.
class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    void Serialize(CArchive& ar) override; // count, then each object reference
};

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    typedef CArray<CString, const CString&> Base;
    using Base::Add;
    using Base::InsertAt;
    using Base::SetAt;
    using Base::SetAtGrow;
    int Add(LPCTSTR newElement) { return Base::Add(CString(newElement)); }
    void SetAt(int nIndex, LPCTSTR newElement) { Base::SetAt(nIndex, CString(newElement)); }
    void SetAtGrow(int nIndex, LPCTSTR newElement) { Base::SetAtGrow(nIndex, CString(newElement)); }
    void InsertAt(int nIndex, LPCTSTR newElement, int nCount = 1) { Base::InsertAt(nIndex, CString(newElement), nCount); }

    void Serialize(CArchive& ar) override; // count, then each string
};

// ---- lists ---------------------------------------------------------------------------------

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(int nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
    void Serialize(CArchive& ar) override; // nothing: not serializable
};

class CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(int nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
    void Serialize(CArchive& ar) override; // count, then each object reference
};

class CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    typedef CList<CString, const CString&> Base;
    explicit CStringList(int nBlockSize = 10) : Base(nBlockSize) {}
    using Base::AddHead;
    using Base::AddTail;
    using Base::Find;
    using Base::InsertAfter;
    using Base::InsertBefore;
    using Base::SetAt;
    POSITION AddHead(LPCTSTR newElement) { return Base::AddHead(CString(newElement)); }
    POSITION AddTail(LPCTSTR newElement) { return Base::AddTail(CString(newElement)); }
    POSITION InsertBefore(POSITION position, LPCTSTR newElement) { return Base::InsertBefore(position, CString(newElement)); }
    POSITION InsertAfter(POSITION position, LPCTSTR newElement) { return Base::InsertAfter(position, CString(newElement)); }
    void SetAt(POSITION pos, LPCTSTR newElement) { Base::SetAt(pos, CString(newElement)); }
    POSITION Find(LPCTSTR searchValue, POSITION startAfter = NULL) const { return Base::Find(CString(searchValue), startAfter); }

    void Serialize(CArchive& ar) override; // count, then each string
};

// ---- maps ----------------------------------------------------------------------------------

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(int nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override; // nothing: not serializable
};

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    explicit CMapPtrToWord(int nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override; // nothing: not serializable
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(int nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override; // nothing: not serializable
};

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
    DECLARE_SERIAL(CMapWordToOb)
public:
    explicit CMapWordToOb(int nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override; // count, then WORD key and object reference per entry
};

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(int nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override; // nothing: not serializable
};

class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(int nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override; // count, then key string and object reference per entry
};

class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(int nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override; // count, then key and value strings per entry
};
