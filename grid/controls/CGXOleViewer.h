// A viewer loads an OLE object cell's bytes into an object in a temporary storage, runs the
// object's server and writes the bytes back when the server saves. The cell (CGXOlePreview) only
// talks to this interface; CGXGenericViewerImpl implements it with OLE in the Windows tree.
#pragma once

#include <afxdisp.h>

#ifdef _WIN32
#include <ole2.h>
#else
struct IStorage;
struct IOleObject;
struct IOleClientSite;
struct IDataObject;
struct IAdviseSink;
#endif

class CGXGridCore;
class CGXStyle;
class CGXOlePreview;
class CGXInterfaceManager;

class CGXOleViewer {
public:
    virtual ~CGXOleViewer() {}

    // Makes the cell its owner and takes its data: without data a new object is inserted, with data
    // the object is loaded (and shown when bShow). On failure the owner is cleared.
    virtual BOOL Open(const CGXStyle& style, CGXGridCore* pGrid, CGXOlePreview* pOwner, BOOL bShow);
    // Brings the open object's server to the front.
    virtual BOOL Activate() = 0;
    // Copies the cell's bytes (attribute 52794) into the data variant; TRUE when they are valid.
    virtual BOOL GetData(const CGXStyle& style);
    // The object's server closed it.
    virtual void OnClose() = 0;
    // The owner cell learns that the data changed.
    virtual void NotifyModified();
    // Clears the data and releases every interface held.
    virtual void Release() = 0;
    // Writes the object back into the data variant.
    virtual BOOL SaveToData() = 0;
    virtual COleVariant& GetDataVariant() = 0;
    virtual IStorage* GetStorage() = 0;
    // Non-null while the object is open.
    virtual IOleObject* GetOleObject() = 0;
    virtual IOleClientSite* CreateClientSite() = 0;
    virtual BOOL CanPaste() = 0;
    virtual BOOL PasteFromClipboard() = 0;
    // The data variant holds object bytes.
    virtual BOOL IsValid() { return HasValidData(); }
    virtual IDataObject* GetCopyData() = 0;
    // The variant holds object bytes (a byte array; any other type is no data).
    virtual BOOL IsValid(const VARIANT& var) { return var.vt == (VT_ARRAY | VT_UI1); }
    // The copy data, then the data is emptied and the cell marked modified.
    virtual IDataObject* GetCutData();
    virtual IAdviseSink* CreateAdviseSink() = 0;
    virtual BOOL InsertObject() = 0;
    virtual BOOL LoadObject(BOOL bShow) = 0;
#ifdef _WIN32
    virtual CGXInterfaceManager& GetInterfaceMap() = 0;
#endif
    virtual BOOL HasValidData() { return IsValid(GetDataVariant()); }

    CGXOlePreview* GetOwner() const { return m_pOwner; }
    void SetOwner(CGXOlePreview* pOwner) { m_pOwner = pOwner; }

protected:
    CGXOlePreview* m_pOwner = NULL;  // set while an operation runs
    CGXGridCore* m_pGrid = NULL;
};

// Shows a text of the grid's string table, or a given text, in a message box (nothing natively).
void AFXAPI GXOleShowText(LPCTSTR pszText);
void AFXAPI GXOleShowString(UINT nID);

// Makes the viewer for a viewer id; owned by the viewer manager.
class CGXOleViewerFactory {
public:
    virtual ~CGXOleViewerFactory() {}
    virtual CGXOleViewer* CreateViewer(unsigned long nViewerID) = 0;
};

// The default factory: a generic viewer for every id (none where there is no OLE).
class CGXGenericViewerFactory : public CGXOleViewerFactory {
public:
    CGXOleViewer* CreateViewer(unsigned long nViewerID) override;
};
