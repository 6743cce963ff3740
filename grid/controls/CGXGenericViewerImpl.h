// The viewer of the OLE object cell built on OLE: the cell's bytes become an object in a storage on
// a global block, the object's server runs it, and a save writes the bytes back. Only classes
// registered as insertable objects are started: the class name comes from cell data. Windows tree
// only (the default factory makes no viewer elsewhere).
#pragma once

#include "CGXOleViewer.h"

#ifdef _WIN32
#include "CGXInterfaceManager.h"

class CGXGenericViewerImpl : public CGXOleViewer {
public:
    CGXGenericViewerImpl() = default;
    ~CGXGenericViewerImpl() override;

    BOOL Activate() override;
    void OnClose() override;
    void Release() override;
    BOOL SaveToData() override;
    COleVariant& GetDataVariant() override { return m_data; }
    IStorage* GetStorage() override;
    IOleObject* GetOleObject() override;
    IOleClientSite* CreateClientSite() override;
    BOOL CanPaste() override;
    BOOL PasteFromClipboard() override;
    IDataObject* GetCopyData() override;
    IAdviseSink* CreateAdviseSink() override;
    BOOL InsertObject() override;
    BOOL LoadObject(BOOL bShow) override;
    CGXInterfaceManager& GetInterfaceMap() override { return m_interfaces; }

    // TRUE when the class may be started from cell data: it is registered as insertable.
    static BOOL PASCAL IsInsertableClass(REFCLSID clsid);

protected:
    // A new storage on a zero-sized movable block, registered in the interface map.
    BOOL CreateStorage();
    // Hands the object a client site, runs its primary verb when bShow, and advises it.
    BOOL ConnectObject(IOleObject* pObject, BOOL bShow);

private:
    COleVariant m_data;
    CGXInterfaceManager m_interfaces;
    DWORD m_dwConnection = 0;
};
#endif
