/*
 * Provides run-time class information: a linked list of registered classes searched by name, and
 * base-class chains walked for type tests. Constructing an AFX_CLASSINIT links its class in, so
 * FromName finds a class only after that.
 */
#include "qelafx/object.h"

#include <cstring>


namespace {

// Head of the registry; constant-initialised, so registration during static initialisation of any
// translation unit finds it ready. Registration only happens then, lookups only read.
const AFX_CLASSINIT* g_classList = nullptr;

} // namespace

const AFX_DATA CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, NULL, NULL, NULL};
static const AFX_CLASSINIT _init_CObject(RUNTIME_CLASS(CObject));

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass), m_pNext(g_classList)
{
    g_classList = this;
}

CObject* CRuntimeClass::CreateObject()
{
    if (m_pfnCreateObject == NULL)
        return NULL;
    return (*m_pfnCreateObject)();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Starts at this class itself, so a class counts as derived from itself; a NULL pBaseClass
    // gives FALSE.
    for (const CRuntimeClass* p = this; p != NULL; p = p->m_pBaseClass) {
        if (p == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == NULL)
        return NULL;
    // New entries go to the head, so of two classes with the same name the last registered wins.
    for (const AFX_CLASSINIT* p = g_classList; p != NULL; p = p->m_pNext) {
        if (std::strcmp(p->m_pClass->m_lpszClassName, lpszClassName) == 0)
            return p->m_pClass;
    }
    return NULL;
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsSerializable() const
{
    // Schema 0xFFFF marks a class as not serializable, as in CObject's own entry.
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

void CObject::Serialize(CArchive&) {}
