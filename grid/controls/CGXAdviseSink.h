// The advise sink a viewer registers with its object: only the close notification matters, and it
// closes the viewer. Windows tree only.
#pragma once

#ifdef _WIN32
#include <ole2.h>

class CGXOleViewer;

class CGXAdviseSink : public IAdviseSink {
public:
    explicit CGXAdviseSink(CGXOleViewer* pViewer) : m_pViewer(pViewer) {}
    virtual ~CGXAdviseSink() {}

    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD_(void, OnDataChange)(FORMATETC*, STGMEDIUM*) override {}
    STDMETHOD_(void, OnViewChange)(DWORD, LONG) override {}
    STDMETHOD_(void, OnRename)(IMoniker*) override {}
    STDMETHOD_(void, OnSave)() override {}
    STDMETHOD_(void, OnClose)() override;

private:
    LONG m_nRefs = 1;
    CGXOleViewer* m_pViewer;
};
#endif
