/*
 * Turns a cell's byte-array variant into a running OLE object and back. Loading reads the class
 * name from a header, copies the bytes after it into a stream, converts that into a structured
 * storage and has the class's local server load it; saving runs from the storage back to bytes.
 * The interface map holds the lock bytes, the storage and the object by interface ID, and the
 * accessors lend pointers out of it. Load, paste and insert each need a storage before they can
 * make an object, and OnClose detaches an object from its sink and site before taking it out of
 * the map.
 */
#include "CGXGenericViewerImpl.h"

#ifdef _WIN32
#include <afxwin.h>
#include <oledlg.h>

#include <vector>

#include "CGXAdviseSink.h"
#include "CGXClientSite.h"
#include "CGXGridCore.h"
#include "CGXHandleManager.h"
#include "CGXOlePreview.h"
#include "GXGridStrings.h"
#include "GXOleObjectHeader.h"

namespace {

const UINT kIdsBinaryDataInvalid = 20134;  // "The binary data is not valid."
const UINT kIdsInsertCaption = 20205;      // "Mosaix Insert Object"
const UINT kIdsInsertFailed = 20207;       // "Failed to invoke insert object dialog."

// An object stream over an IStream: a get that asks more than remains fails.
struct StreamOleStream : OLESTREAM {
    // The callbacks get only an OLESTREAM pointer and cast it back to this type to reach the
    // stream, so g_streamVtbl may be used only with a StreamOleStream.
    IStream* pStream;
};

DWORD CALLBACK StreamGet(LPOLESTREAM pOle, void* pv, DWORD cb)
{
    IStream* pStream = static_cast<StreamOleStream*>(pOle)->pStream;
    STATSTG stat = {};
    LARGE_INTEGER zero = {};
    ULARGE_INTEGER pos = {};
    // What remains is the stream's size less its position: at 90 of 100 bytes a request for 12
    // returns 0 and reads nothing, while one for 10 is served.
    if (FAILED(pStream->Stat(&stat, STATFLAG_NONAME)) || FAILED(pStream->Seek(zero, STREAM_SEEK_CUR, &pos)) ||
        stat.cbSize.QuadPart - pos.QuadPart < cb)
        return 0;
    ULONG nRead = 0;
    return SUCCEEDED(pStream->Read(pv, cb, &nRead)) ? nRead : 0;
}

DWORD CALLBACK StreamPut(LPOLESTREAM pOle, const void* pv, DWORD cb)
{
    ULONG nWritten = 0;
    return SUCCEEDED(static_cast<StreamOleStream*>(pOle)->pStream->Write(pv, cb, &nWritten)) ? nWritten : 0;
}

OLESTREAMVTBL g_streamVtbl = {&StreamGet, &StreamPut};

// The bytes of a byte-array variant.
bool VariantBytes(const VARIANT& var, std::vector<unsigned char>& bytes)
{
    if (var.vt != (VT_ARRAY | VT_UI1) || var.parray == NULL || ::SafeArrayGetDim(var.parray) != 1)
        return false;
    // These start values describe an empty array, so bounds that cannot be read end in the same
    // refusal as an array without elements.
    LONG lo = 0, hi = -1;
    ::SafeArrayGetLBound(var.parray, 1, &lo);
    ::SafeArrayGetUBound(var.parray, 1, &hi);
    void* p = NULL;
    if (hi < lo || FAILED(::SafeArrayAccessData(var.parray, &p)))
        return false;
    const unsigned char* b = static_cast<const unsigned char*>(p);
    // Both bounds are inclusive and the lower one need not be 0: bounds 1 and 10 give 10 bytes.
    bytes.assign(b, b + (size_t)(hi - lo + 1));
    ::SafeArrayUnaccessData(var.parray);
    return true;
}

// NULL when there is no grid or it has no window; the verbs and the insert dialog then run without
// a parent window.
HWND GridHwnd(CGXGridCore* pGrid)
{
    return pGrid != NULL && pGrid->GetGridWnd() != NULL ? pGrid->GetGridWnd()->GetSafeHwnd() : NULL;
}

} // namespace

CGXGenericViewerImpl::~CGXGenericViewerImpl()
{
    OnClose();
    m_interfaces.RemoveAll();
}

BOOL PASCAL CGXGenericViewerImpl::IsInsertableClass(REFCLSID clsid)
{
    LPOLESTR pszClsid = NULL;
    if (FAILED(::StringFromCLSID(clsid, &pszClsid)))
        return FALSE;
    // A class ID in text form is 38 characters with its braces, so it fits with its terminator.
    char szClsid[64] = {};
    ::WideCharToMultiByte(CP_ACP, 0, pszClsid, -1, szClsid, sizeof szClsid, NULL, NULL);
    ::CoTaskMemFree(pszClsid);
    const CString strKey = CString("CLSID\\") + szClsid + "\\Insertable";
    HKEY hKey = NULL;
    // The key's presence alone decides; its value is not read.
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, strKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    ::RegCloseKey(hKey);
    return TRUE;
}

IStorage* CGXGenericViewerImpl::GetStorage()
{
    // The pointer is lent: callers here use it without releasing it, and it must not be kept past
    // a Remove or RemoveAll.
    return static_cast<IStorage*>(m_interfaces.Lookup(IID_IStorage));
}

IOleObject* CGXGenericViewerImpl::GetOleObject()
{
    return static_cast<IOleObject*>(m_interfaces.Lookup(IID_IOleObject));
}

IOleClientSite* CGXGenericViewerImpl::CreateClientSite()
{
    return new CGXClientSite(this);
}

IAdviseSink* CGXGenericViewerImpl::CreateAdviseSink()
{
    return new CGXAdviseSink(this);
}

BOOL CGXGenericViewerImpl::CreateStorage()
{
    ILockBytes* pLockBytes = NULL;
    if (FAILED(::CreateILockBytesOnHGlobal(NULL, TRUE, &pLockBytes)))
        return FALSE;
    // Registered before the storage is made, so when the next step fails the lock bytes are still
    // dropped with the rest of the map.
    m_interfaces.Add(IID_ILockBytes, pLockBytes);
    IStorage* pStorage = NULL;
    if (FAILED(::StgCreateDocfileOnILockBytes(pLockBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                              &pStorage)))
        return FALSE;
    m_interfaces.Add(IID_IStorage, pStorage);
    return TRUE;
}

// On failure the object stays in the map, half connected; LoadObject and InsertObject both answer
// FALSE with Release, which detaches it.
BOOL CGXGenericViewerImpl::ConnectObject(IOleObject* pObject, BOOL bShow)
{
    IOleClientSite* pSite = CreateClientSite();
    // The site is set before the verb runs, because the server calls back through it while it
    // shows the object.
    pObject->SetClientSite(pSite);
    HRESULT hr = S_OK;
    if (bShow)
        hr = pObject->DoVerb(OLEIVERB_PRIMARY, NULL, pSite, 0, GridHwnd(m_pGrid), NULL);
    // This drops only the creating reference; the object keeps its own on the site, as it does on
    // the sink below.
    pSite->Release();
    if (FAILED(hr))
        return FALSE;
    IAdviseSink* pSink = CreateAdviseSink();
    // OnClose needs this connection number to end the advice; it stays 0 when the verb failed and
    // no advice was asked for.
    hr = pObject->Advise(pSink, &m_dwConnection);
    pSink->Release();
    return SUCCEEDED(hr);
}

BOOL CGXGenericViewerImpl::LoadObject(BOOL bShow)
{
    // Without an owner the load fails silently; the failures below show a message, except that
    // running out of memory for the block throws.
    if (m_pOwner == NULL)
        return FALSE;
    std::vector<unsigned char> bytes;
    GXOleObjectHeader header;
    CLSID clsid = {};
    if (!VariantBytes(m_data, bytes) || !GXReadOleObjectHeader(bytes.data(), bytes.size(), header)) {
        GXOleShowString(kIdsBinaryDataInvalid);
        return FALSE;
    }
    // A converted name never has more wide characters than it had bytes, so the byte count plus
    // the terminator is room enough.
    std::vector<WCHAR> progId(header.strClassName.size() + 1);
    ::MultiByteToWideChar(CP_ACP, 0, header.strClassName.c_str(), -1, progId.data(), (int)progId.size());
    // The class name is cell data: start only servers of insertable objects.
    if (FAILED(::CLSIDFromProgID(progId.data(), &clsid)) || !IsInsertableClass(clsid)) {
        GXOleShowString(kIdsBinaryDataInvalid);
        return FALSE;
    }

    CGXHandleManager handles;
    // A movable block of size 0 cannot be locked, so an empty stream still gets one byte; SetSize
    // below brings the stream's length back to 0.
    HGLOBAL hStream = ::GlobalAlloc(GMEM_MOVEABLE, header.nStreamLength > 0 ? header.nStreamLength : 1);
    if (hStream == NULL)
        AfxThrowMemoryException();
    handles.Add(&hStream);
    if (void* p = ::GlobalLock(hStream)) {
        memcpy(p, bytes.data() + header.nStreamOffset, header.nStreamLength);
        ::GlobalUnlock(hStream);
    }
    IStream* pStream = NULL;
    if (FAILED(::CreateStreamOnHGlobal(hStream, TRUE, &pStream))) {
        GXOleShowString(kIdsBinaryDataInvalid);
        return FALSE;
    }
    handles.Remove(&hStream, FALSE);  // the stream frees it now
    m_interfaces.Add(IID_IStream, pStream);
    ULARGE_INTEGER size;
    size.QuadPart = header.nStreamLength;
    // The stream takes its first size from the block, which may have been rounded up. StreamGet
    // measures what remains by that size, so it is cut to the header's length to keep padding from
    // being read as data.
    pStream->SetSize(size);

    IOleObject* pObject = NULL;
    // The order matters: the server is started only once a storage exists for the object to load
    // from.
    BOOL bDone = CreateStorage() &&
                 SUCCEEDED(::CoCreateInstance(clsid, NULL, CLSCTX_LOCAL_SERVER, IID_IOleObject, (void**)&pObject));
    if (bDone) {
        m_interfaces.Add(IID_IOleObject, pObject);
        StreamOleStream ole;
        ole.lpstbl = &g_streamVtbl;
        ole.pStream = pStream;
        IPersistStorage* pPersist = NULL;
        // The conversion fills the storage from the stream, and only then can the object load from
        // it.
        bDone = SUCCEEDED(::OleConvertOLESTREAMToIStorage(&ole, GetStorage(), NULL)) &&
                SUCCEEDED(pObject->QueryInterface(IID_IPersistStorage, (void**)&pPersist));
        if (bDone) {
            bDone = SUCCEEDED(pPersist->Load(GetStorage()));
            pPersist->Release();
        }
        bDone = bDone && ConnectObject(pObject, bShow);
    }
    // The bytes now live in the storage, so the stream goes whether or not the load succeeded.
    m_interfaces.Remove(IID_IStream);
    if (!bDone) {
        GXOleShowString(kIdsBinaryDataInvalid);
        // Release empties m_data as well, so after a failed load the viewer no longer holds the
        // cell's bytes.
        Release();
    }
    return bDone;
}

// Converts what the storage holds at this moment and does not ask the object to write itself
// there, so the object's changes must be in the storage before the call.
BOOL CGXGenericViewerImpl::SaveToData()
{
    IStorage* pStorage = GetStorage();
    if (pStorage == NULL)
        return FALSE;
    CLSID clsid = {};
    LPOLESTR pszProgId = NULL;
    std::vector<unsigned char> data;
    if (SUCCEEDED(::ReadClassStg(pStorage, &clsid)) && SUCCEEDED(::ProgIDFromCLSID(clsid, &pszProgId))) {
        // The zeroed buffer is offered one byte short, which keeps the name terminated.
        char szProgId[GX_OLE_HEADER_BLOCK] = {};
        ::WideCharToMultiByte(CP_ACP, 0, pszProgId, -1, szProgId, sizeof szProgId - 1, NULL, NULL);
        ::CoTaskMemFree(pszProgId);
        data = GXWriteOleObjectHeader(szProgId, szProgId);
    }
    IStream* pStream = NULL;
    // Empty data means that the storage names no class or the class has no program ID, so no
    // header could be written.
    if (data.empty() || FAILED(::CreateStreamOnHGlobal(NULL, TRUE, &pStream))) {
        GXOleShowString(kIdsBinaryDataInvalid);
        return FALSE;
    }
    StreamOleStream ole;
    ole.lpstbl = &g_streamVtbl;
    ole.pStream = pStream;
    HGLOBAL hGlobal = NULL;
    STATSTG stat = {};
    BOOL bDone = SUCCEEDED(::OleConvertIStorageToOLESTREAM(pStorage, &ole)) &&
                 SUCCEEDED(pStream->Stat(&stat, STATFLAG_NONAME)) &&
                 SUCCEEDED(::GetHGlobalFromStream(pStream, &hGlobal));
    if (bDone) {
        const size_t nStream = (size_t)stat.cbSize.QuadPart;
        const size_t nHeader = data.size();
        // The layout is header, stream, zeroed trailer: a 100-byte header and a 500-byte stream
        // put the trailer at offset 600. The stream's length comes from Stat, since the global
        // block may be larger.
        data.resize(nHeader + nStream + GX_OLE_TRAILER, 0);
        if (const void* p = ::GlobalLock(hGlobal)) {
            memcpy(data.data() + nHeader, p, nStream);
            ::GlobalUnlock(hGlobal);
        } else {
            bDone = FALSE;
        }
    }
    // The block belongs to the stream and is freed with it, so this must follow the copy above.
    pStream->Release();
    SAFEARRAY* pArray = bDone ? ::SafeArrayCreateVector(VT_UI1, 0, (ULONG)data.size()) : NULL;
    if (pArray == NULL) {
        GXOleShowString(kIdsBinaryDataInvalid);
        return FALSE;
    }
    void* p = NULL;
    ::SafeArrayAccessData(pArray, &p);
    memcpy(p, data.data(), data.size());
    ::SafeArrayUnaccessData(pArray);
    // The old bytes are freed only now that the new array is complete, so each failure above
    // leaves m_data as it was. The variant then owns the array.
    m_data.Clear();
    m_data.vt = VT_ARRAY | VT_UI1;
    m_data.parray = pArray;
    NotifyModified();
    return TRUE;
}

BOOL CGXGenericViewerImpl::Activate()
{
    // Shows only an object that is already held; nothing is loaded here.
    IOleObject* pObject = GetOleObject();
    if (pObject == NULL)
        return FALSE;
    return SUCCEEDED(pObject->DoVerb(OLEIVERB_SHOW, NULL, NULL, 0, GridHwnd(m_pGrid), NULL));
}

void CGXGenericViewerImpl::OnClose()
{
    IOleObject* pObject = GetOleObject();
    // Makes a second call harmless, as when Release has run before the destructor.
    if (pObject == NULL)
        return;
    if (m_dwConnection != 0) {
        pObject->Unadvise(m_dwConnection);
        m_dwConnection = 0;
    }
    // The object and its site refer to each other's side; clearing the site ends that before the
    // map lets the object go. The storage stays in the map.
    pObject->SetClientSite(NULL);
    m_interfaces.Remove(IID_IOleObject);
}

void CGXGenericViewerImpl::Release()
{
    if (m_data.vt != VT_EMPTY && m_data.vt != VT_NULL)
        m_data.Clear();
    // OnClose looks the object up in the map, so it must run before the map is emptied.
    OnClose();
    m_interfaces.RemoveAll();
}

// TRUE says only that the clipboard yields a data object; whether an OLE object can be made from
// it shows in PasteFromClipboard.
BOOL CGXGenericViewerImpl::CanPaste()
{
    IDataObject* pData = NULL;
    if (FAILED(::OleGetClipboard(&pData)) || pData == NULL)
        return FALSE;
    pData->Release();
    return TRUE;
}

BOOL CGXGenericViewerImpl::PasteFromClipboard()
{
    IDataObject* pData = NULL;
    IOleObject* pObject = NULL;
    BOOL bDone = SUCCEEDED(::OleGetClipboard(&pData)) && pData != NULL && CreateStorage();
    if (bDone) {
        IOleClientSite* pSite = CreateClientSite();
        bDone = SUCCEEDED(::OleCreateFromData(pData, IID_IOleObject, OLERENDER_DRAW, NULL, pSite, GetStorage(),
                                              (void**)&pObject));
        pSite->Release();
    }
    if (pData != NULL)
        pData->Release();
    if (!bDone) {
        GXOleShowString(kIdsBinaryDataInvalid);
        Release();
        // With the owner cleared, a later LoadObject returns FALSE at its first test, without a
        // message.
        m_pOwner = NULL;
        return FALSE;
    }
    m_interfaces.Add(IID_IOleObject, pObject);
    NotifyModified();
    return TRUE;
}

IDataObject* CGXGenericViewerImpl::GetCopyData()
{
    // An object not yet running is loaded from the cell's bytes without being shown. The caller
    // receives its own reference to the data object and must release it.
    if (GetOleObject() == NULL && (!HasValidData() || !LoadObject(FALSE)))
        return NULL;
    IDataObject* pData = NULL;
    if (FAILED(GetOleObject()->QueryInterface(IID_IDataObject, (void**)&pData)))
        return NULL;
    return pData;
}

BOOL CGXGenericViewerImpl::InsertObject()
{
    if (!CreateStorage())
        return FALSE;
    CString strCaption;
    GXLoadGridString(kIdsInsertCaption, strCaption);
    char szFile[MAX_PATH] = {};
    IOleObject* pObject = NULL;
    OLEUIINSERTOBJECTA io = {};
    io.cbStruct = sizeof io;
    // The dialog opens on creating a new object, offers no links, and makes the object itself in
    // the storage passed below.
    io.dwFlags = IOF_SELECTCREATENEW | IOF_CREATENEWOBJECT | IOF_DISABLELINK;
    io.hWndOwner = GridHwnd(m_pGrid);
    io.lpszCaption = strCaption;
    io.lpszFile = szFile;
    io.cchFile = sizeof szFile;
    io.iid = IID_IOleObject;
    io.oleRender = OLERENDER_DRAW;
    io.lpIStorage = GetStorage();
    io.ppvObj = (void**)&pObject;
    const UINT nResult = ::OleUIInsertObjectA(&io);
    if (nResult == OLEUI_OK && pObject != NULL) {
        m_interfaces.Add(IID_IOleObject, pObject);
        if (ConnectObject(pObject, TRUE))
            return TRUE;
        Release();
        return FALSE;
    }
    // Cancelling is a normal outcome and gets no message; other results than OK do.
    if (nResult != OLEUI_OK && nResult != OLEUI_CANCEL)
        GXOleShowString(kIdsInsertFailed);
    return FALSE;
}
#endif
