// Root of the class layer: CObject and its run-time class records (type tests, dynamic creation,
// archive class names and schemas), plus the small macros every class of the layer uses.
#pragma once

#include <windows.h>

#include <cassert>
#include <cstddef>

#ifndef AFXAPI
#define AFXAPI
#endif
#ifndef PASCAL
#define PASCAL
#endif
#ifndef AFX_DATA
#define AFX_DATA
#endif
#ifndef AFX_INLINE
#define AFX_INLINE inline
#endif
#ifndef AFX_CDECL
#define AFX_CDECL
#endif

// Checks of the caller's contract, as in the class library: live in debug builds (_DEBUG) only.
// Release code must not depend on them, so they never abort a shipped program.
#ifndef ASSERT
#ifdef _DEBUG
#define ASSERT(f) assert(f)
#else
#define ASSERT(f) ((void)0)
#endif
#endif
#ifndef VERIFY
#ifdef _DEBUG
#define VERIFY(f) assert(f)
#else
#define VERIFY(f) ((void)(f))
#endif
#endif
#ifndef ASSERT_VALID
#define ASSERT_VALID(p) ((void)0)
#endif
#ifndef ASSERT_KINDOF
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
#endif
#ifndef TRACE
#define TRACE(...) ((void)0)
#define TRACE0(s) ((void)0)
#define TRACE1(s, a) ((void)0)
#define TRACE2(s, a, b) ((void)0)
#define TRACE3(s, a, b, c) ((void)0)
#endif
#ifndef UNUSED
#define UNUSED(x) ((void)(x))
#endif
#ifndef UNUSED_ALWAYS
#define UNUSED_ALWAYS(x) ((void)(x))
#endif

// Opaque iteration position of lists and maps.
struct __POSITION {};
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

class CObject;
class CArchive;

// Serializable classes whose Serialize reads several schemas add this bit to their schema number;
// ReadObject then accepts any stored schema and GetObjectSchema tells which one it was.
#define VERSIONABLE_SCHEMA (0x80000000u)

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                         // 0xFFFF: not serializable
    CObject*(PASCAL* m_pfnCreateObject)();  // NULL: not dynamically creatable
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass;            // unused: the registry keeps its own links

    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Archive form of a class reference: WORD schema, WORD name length, the name's bytes.
    void Store(CArchive& ar) const;
    // Reads that form and finds the registered class; NULL when the name is unknown or too long.
    static CRuntimeClass* PASCAL Load(CArchive& ar, UINT* pwSchemaNum);

    // Registered class of that name, or NULL.
    static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName);
};

// Registers a class record for FromName and archive loading; one static instance per class.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
    CRuntimeClass* m_pClass;
    const AFX_CLASSINIT* m_pNext;
};

class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = 0;

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    // The release library's virtual operations, in its slot order: GetRuntimeClass, the
    // destructor, Serialize (the debug-only AssertValid and Dump are left out).
    virtual void Serialize(CArchive& ar);

    static const AFX_DATA CRuntimeClass classCObject;

protected:
    CObject() {}

private:
    // Objects of the layer are not copied implicitly; classes that want copies say so.
    CObject(const CObject&) = delete;
    void operator=(const CObject&) = delete;
};

inline CObject::~CObject() {}

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name) \
public: \
    static const AFX_DATA CRuntimeClass class##class_name; \
    virtual CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* PASCAL CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name) \
    friend CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb);

// Base of a state record kept outside the object machinery (no run-time class, no archive), such
// as a process-wide registry; deleted through this base.
class CNoTrackObject {
public:
    virtual ~CNoTrackObject() {}
};

#define QEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    const AFX_DATA CRuntimeClass class_name::class##class_name = { \
        #class_name, sizeof(class class_name), wSchema, pfnNew, RUNTIME_CLASS(base_class_name), NULL}; \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name)); \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    QEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* PASCAL class_name::CreateObject() { return new class_name; } \
    QEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
    CObject* PASCAL class_name::CreateObject() { return new class_name; } \
    QEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb) { \
        pOb = (class_name*)ar.ReadObject(RUNTIME_CLASS(class_name)); \
        return ar; \
    }
