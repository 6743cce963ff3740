/*
 * Counts references for a viewer's advise sink and passes the object's close notification on to
 * the viewer while it has one, deleting itself when the last reference goes.
 */
#include "CGXAdviseSink.h"

#ifdef _WIN32
#include "CGXOleViewer.h"

STDMETHODIMP CGXAdviseSink::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == NULL)
        return E_POINTER;
    *ppv = NULL;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IAdviseSink))
        return E_NOINTERFACE;
    *ppv = static_cast<IAdviseSink*>(this);
    // The caller owns this reference and must release it.
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CGXAdviseSink::AddRef()
{
    return (ULONG)::InterlockedIncrement(&m_nRefs);
}

STDMETHODIMP_(ULONG) CGXAdviseSink::Release()
{
    if (::InterlockedDecrement(&m_nRefs) == 0)
        delete this;
    return 1;
}

STDMETHODIMP_(void) CGXAdviseSink::OnClose()
{
    if (m_pViewer != NULL)
        m_pViewer->OnClose();
}
#endif
