/*
 * Lets an embedded object have itself saved through its viewer: a dirty object is written to the
 * viewer's storage, then the viewer takes the result into its data. The count starts at one for
 * the creator, and the site deletes itself when it reaches zero.
 */
#include "CGXClientSite.h"

#ifdef _WIN32
#include "CGXOleViewer.h"

STDMETHODIMP CGXClientSite::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == NULL)
        return E_POINTER;
    *ppv = NULL;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IOleClientSite))
        return E_NOINTERFACE;
    *ppv = static_cast<IOleClientSite*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CGXClientSite::AddRef()
{
    return (ULONG)::InterlockedIncrement(&m_nRefs);
}

STDMETHODIMP_(ULONG) CGXClientSite::Release()
{
    if (::InterlockedDecrement(&m_nRefs) == 0)
        delete this;
    return 1;
}

STDMETHODIMP CGXClientSite::SaveObject()
{
    IOleObject* pObject = m_pViewer != NULL ? m_pViewer->GetOleObject() : NULL;
    if (pObject == NULL)
        return E_FAIL;
    IPersistStorage* pPersist = NULL;
    if (FAILED(pObject->QueryInterface(IID_IPersistStorage, (void**)&pPersist)) || pPersist == NULL)
        return E_FAIL;
    HRESULT hr = S_OK;
    // An object that is not dirty skips the storage write but still reaches SaveToData, because hr
    // starts as S_OK.
    if (pPersist->IsDirty() == S_OK) {
        hr = ::OleSave(pPersist, m_pViewer->GetStorage(), TRUE);
        if (SUCCEEDED(hr))
            pPersist->SaveCompleted(NULL);
    }
    if (SUCCEEDED(hr))
        m_pViewer->SaveToData();
    pPersist->Release();
    return SUCCEEDED(hr) ? S_OK : E_FAIL;
}
#endif
