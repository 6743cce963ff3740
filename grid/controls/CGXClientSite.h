// The client site a viewer gives its object: the server saves through it (SaveObject), which writes
// the object back into the viewer's data. Windows tree only.
#pragma once

#ifdef _WIN32
#include <ole2.h>

class CGXOleViewer;

class CGXClientSite : public IOleClientSite {
public:
    explicit CGXClientSite(CGXOleViewer* pViewer) : m_pViewer(pViewer) {}
    virtual ~CGXClientSite() {}

    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(SaveObject)() override;
    STDMETHOD(GetMoniker)(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHOD(GetContainer)(IOleContainer**) override { return E_NOTIMPL; }
    STDMETHOD(ShowObject)() override { return S_OK; }
    STDMETHOD(OnShowWindow)(BOOL) override { return E_NOTIMPL; }
    STDMETHOD(RequestNewObjectLayout)() override { return E_NOTIMPL; }

private:
    LONG m_nRefs = 1;
    CGXOleViewer* m_pViewer;
};
#endif
