/*
 * Loads one object for a single owner, taking the steps of class lookup, creation, registration
 * and Serialize itself so that it can refuse back references.
 */
#include "GXOwnedObject.h"

#include <memory>

CObject* AFXAPI GXReadOwnedObject(CArchive& ar, const CRuntimeClass* pClass)
{
    UINT nSchema = 0;
    DWORD nTag = 0;
    CRuntimeClass* pClassRef = ar.ReadClass(pClass, &nSchema, &nTag);
    if (pClassRef == NULL) {
        // Tag 0 is a stored null pointer; another tag without a class refers to an earlier object.
        if (nTag == 0)
            return NULL;
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    if (pClassRef->m_pfnCreateObject == NULL)
        AfxThrowArchiveException(CArchiveException::badClass);
    // Frees the object if Serialize throws.
    std::unique_ptr<CObject> pOb(pClassRef->CreateObject());
    if (!pOb)
        AfxThrowMemoryException();
    // Known under its index before its data is read, like any object read.
    ar.MapObject(pOb.get());
    const UINT nSchemaSave = ar.GetObjectSchema();
    ar.SetObjectSchema(nSchema);
    pOb->Serialize(ar);
    ar.SetObjectSchema(nSchemaSave);
    return pOb.release();
}
