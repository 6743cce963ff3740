// The OLE object cell. Without a viewer (every grid here: viewers come from a grid of database
// records, which this system does not have) the button, the clipboard operations and Delete do
// nothing and answer 0; the viewer paths are kept for a grid that hands viewers out.
#include "CGXOlePreview.h"

#include "CGXGridCore.h"
#include "CGXHotSpotButton.h"
#include "CGXOleVarUserAttribute.h"
#include "CGXOleViewer.h"
#include "CGXRange.h"
#include "CGXStyle.h"
#include "CGXViewerManager.h"
#include "GXGridStrings.h"

// Runs the object cell through one viewer at a time, held in m_pSpawnedViewer. A button click,
// Delete, Paste or Cut asks GetOleViewer for a viewer and can leave it there; while it is held,
// Delete and the clipboard operations refuse, and Store takes the cell's new bytes from its data
// variant. Leaving the cell or cancelling the edit closes and drops the viewer, so a change has to
// be stored before that. GetOleViewer answers NULL here, which ends each of these operations at
// its NULL check.
GX_IMPLEMENT_CONTROL(CGXOlePreview, CGXStatic)

namespace {

const UINT kIdsViewerOpen = 20206;  // "You have already spawned a viewer. Please use this for editing"
const UINT kIdsCopyFailed = 20203;  // "The copy operation failed"
const UINT kIdsCutFailed = 20204;   // "The cut operation failed"

} // namespace

CGXOlePreview::CGXOlePreview(CGXGridCore* pGrid, UINT nID, CGXOleViewerFactory* pFactory)
    : CGXStatic(pGrid), m_pViewerManager(new CGXViewerManager(pFactory)), m_pButton(new CGXHotSpotButton(this))
{
    (void)nID;
    AddChild(m_pButton);
}

CGXOlePreview::~CGXOlePreview()
{
    m_pSpawnedViewer = NULL;
    delete m_pViewerManager;
}

void CGXOlePreview::Init(ROWCOL nRow, ROWCOL nCol)
{
    CGXStatic::Init(nRow, nCol);
    m_pButton->Invalidate();
    Refresh();
}

void CGXOlePreview::OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect)
{
    (void)nRow;
    (void)nCol;
    // In a cell from (0,0) to (100,20) the button starts as (86,0)-(99,13) and, as 13 is above the
    // bottom 20, moves down to (86,1)-(99,14). The intersection comes first: in a cell 10 pixels
    // high the button is cut to that height, its bottom equals the cell's, and it is not moved out
    // of the cell.
    CRect button(rect.right - nButtonWidth - 1, rect.top, rect.right - 1, rect.top + nButtonWidth);
    button &= rect;
    if (button.bottom < rect.bottom)
        button.OffsetRect(0, 1);
    m_pButton->SetRect(button);
}

CSize CGXOlePreview::AddBorders(CSize size, const CGXStyle& style)
{
    CSize s = CGXStatic::AddBorders(size, style);
    // Widens the size by the button strip: a base width of 50 becomes 63.
    s.cx += nButtonWidth;
    return s;
}

BOOL CGXOlePreview::HasValidData()
{
    NeedStyle();
    if (!Style().HasUserAttribute(attrObjectData))
        return FALSE;
    // The cast gives NULL when the attribute is of another class, so a plain text stored under
    // this id counts as no data. The type must match exactly: a variant of any other type, an
    // empty one included, is refused.
    const CGXOleVarUserAttribute* pAttr =
        dynamic_cast<const CGXOleVarUserAttribute*>(&Style().GetUserAttribute(attrObjectData));
    return pAttr != NULL && pAttr->GetVariant() != NULL && pAttr->GetVariant()->vt == (VT_ARRAY | VT_UI1);
}

BOOL CGXOlePreview::Store()
{
    // TRUE here means there is nothing to store, not that something was written. The new bytes
    // exist only in the spawned viewer, so a modified flag without a viewer stores nothing.
    if (!m_bModified || m_pSpawnedViewer == NULL || !IsInit())
        return TRUE;
    NeedStyle();
    CGXOleVarUserAttribute attr;
    if (const CGXOleVarUserAttribute* pOld =
            dynamic_cast<const CGXOleVarUserAttribute*>(&Style().GetUserAttribute(attrObjectData)))
        if (pOld->GetVariant() != NULL)
            attr.SetVariant(*pOld->GetVariant());
    attr.SetVariant(m_pSpawnedViewer->GetDataVariant());
    attr.m_bStoredByCell = TRUE;
    // A fresh style carries the object attribute alone, so the command names none of the cell's
    // other settings.
    CGXStyle style;
    style.SetUserAttribute(attrObjectData, attr);
    return Grid()->StoredOrUnchanged(
        [&] { return Grid()->SetStyleRange(CGXRange(m_nRow, m_nCol), &style, gxOverride, 0, NULL, GX_INVALIDATE, gxDo); });
}

void CGXOlePreview::ReleaseSpawnedViewer()
{
    // Without a viewer this does nothing, so leaving after a cancel is harmless. The owner is
    // cleared last: a NotifyModified raised during OnClose or Release still finds the cell.
    if (m_pSpawnedViewer != NULL) {
        m_pSpawnedViewer->OnClose();
        m_pSpawnedViewer->Release();
        m_pSpawnedViewer->SetOwner(NULL);
        m_pSpawnedViewer = NULL;
    }
}

BOOL CGXOlePreview::OnLeftCell(ROWCOL nOldRow, ROWCOL nOldCol, ROWCOL nNewRow, ROWCOL nNewCol)
{
    ReleaseSpawnedViewer();
    return CGXStatic::OnLeftCell(nOldRow, nOldCol, nNewRow, nNewCol);
}

BOOL CGXOlePreview::OnCancelEditing()
{
    ReleaseSpawnedViewer();
    return CGXStatic::OnCancelEditing();
}

void CGXOlePreview::SetModify(BOOL bModified)
{
    m_bModified = bModified;
}

void CGXOlePreview::SetActive(BOOL bActive)
{
    m_bActive = bActive;
}

CGXOleViewer* CGXOlePreview::GetOleViewer()
{
    // Only a grid of database records hands out a viewer for (row, column, viewer id); no grid of
    // this system is one.
    return NULL;
}

void CGXOlePreview::WarnViewerOpen()
{
    GXOleShowString(kIdsViewerOpen);
    if (m_pSpawnedViewer != NULL)
        m_pSpawnedViewer->Activate();
}

BOOL CGXOlePreview::RefuseWhileSpawned()
{
    if (m_pSpawnedViewer == NULL)
        return FALSE;
    WarnViewerOpen();
    return TRUE;
}

CWnd* CGXOlePreview::EnterModal()
{
    // The server's window takes the focus: the grid must not end the edit when it is deactivated.
    Grid()->m_bActivationLock = TRUE;
#ifdef _WIN32
    CWnd* pFocus = CWnd::GetFocus();
    if (pFocus != NULL) {
        MSG msg;
        // Takes the key messages already queued for the focused window out of the queue, so that
        // keys typed before the server opened are not handled by the grid afterwards.
        while (::PeekMessage(&msg, pFocus->GetSafeHwnd(), WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        }
    }
    Grid()->TransferCurrentCell();
    return pFocus;
#else
    return NULL;
#endif
}

void CGXOlePreview::LeaveModal(CWnd* pOldFocus)
{
#ifdef _WIN32
    // The window that had the focus may have been destroyed while the server ran, hence the
    // IsWindow test. The lock is lifted only after the focus is back, so the focus change itself
    // still runs under it.
    if (pOldFocus != NULL && ::IsWindow(pOldFocus->GetSafeHwnd()))
        pOldFocus->SetFocus();
#else
    (void)pOldFocus;
#endif
    Grid()->m_bActivationLock = FALSE;
}

void CGXOlePreview::SaveModalFlag()
{
    // There is one saved value, so a second save before RestoreModalFlag would overwrite the first
    // with TRUE; the calls must alternate.
    m_bSavedModalFlag = Grid()->m_bDropDownOpen;
    Grid()->m_bDropDownOpen = TRUE;
}

void CGXOlePreview::RestoreModalFlag()
{
    Grid()->m_bDropDownOpen = m_bSavedModalFlag;
}

void CGXOlePreview::OnClickedButton(CGXChild* pChild)
{
    CGXStatic::OnClickedButton(pChild);
    if (!OnStartEditing())
        return;
    // An object that is already open is brought to the front instead of being opened twice. A
    // spawned viewer without an open object, as after Delete, does not stop the click here.
    if (m_pSpawnedViewer != NULL && m_pSpawnedViewer->GetOleObject() != NULL) {
        m_pSpawnedViewer->Activate();
        return;
    }
    CGXOleViewer* pViewer = GetOleViewer();
    // This return has to come before EnterModal, which sets the activation lock that only
    // LeaveModal clears in this class.
    if (pViewer == NULL)
        return;
    CWnd* pOldFocus = EnterModal();
    SetActive(TRUE);
    SaveModalFlag();
    NeedStyle();
    pViewer->Open(Style(), Grid(), this, TRUE);
    // Undone in the reverse order of the setup: the drop-down flag first, then focus and lock.
    RestoreModalFlag();
    LeaveModal(pOldFocus);
    m_pSpawnedViewer = pViewer;
}

BOOL CGXOlePreview::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    return CGXStatic::OnLButtonDblClk(nFlags, pt);
}

BOOL CGXOlePreview::OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
#ifdef _WIN32
    const BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
#else
    const BOOL bCtrl = FALSE;
#endif
    if (nChar != 0x2E /* VK_DELETE */ || bCtrl)
        return CGXStatic::OnGridKeyDown(nChar, nRepCnt, nFlags);
    // The viewer test runs first, so a refused Delete does not start an edit.
    if (RefuseWhileSpawned() || !OnStartEditing())
        return FALSE;
    CGXOleViewer* pViewer = GetOleViewer();
    if (pViewer == NULL)
        return FALSE;
    SetActive(TRUE);
    pViewer->SetOwner(this);
    // Release empties the viewer's data. Keeping the viewer as the spawned one and setting the
    // modified flag are both needed, since Store skips the cell without either, and both must
    // precede the transfer.
    pViewer->Release();
    m_pSpawnedViewer = pViewer;
    SetModify(TRUE);
    Grid()->TransferCurrentCell(FALSE);
    return TRUE;
}

BOOL CGXOlePreview::Paste()
{
    if (RefuseWhileSpawned() || !OnStartEditing())
        return FALSE;
    CGXOleViewer* pViewer = GetOleViewer();
    if (pViewer == NULL)
        return FALSE;
    SetActive(TRUE);
    pViewer->SetOwner(this);
    // Only a successful paste makes the viewer the spawned one and marks the cell modified, so a
    // failed one gives Store nothing to write.
    if (!pViewer->PasteFromClipboard())
        return FALSE;
    m_pSpawnedViewer = pViewer;
    SetModify(TRUE);
    return TRUE;
}

namespace {

// Puts the data object on the clipboard; a failing call shows the system's text, then the
// operation's own failure text.
BOOL PutOnClipboard(IDataObject* pData, UINT nFailedID)
{
    if (pData == NULL) {
        GXOleShowString(nFailedID);
        return FALSE;
    }
#ifdef _WIN32
    // OleSetClipboard takes its own reference. The flush then renders the data onto the clipboard,
    // so it stays available after the object is gone.
    HRESULT hr = ::OleSetClipboard(pData);
    if (SUCCEEDED(hr))
        hr = ::OleFlushClipboard();
    // Gives up the caller's reference whether the calls succeeded or failed; callers must not use
    // pData afterwards.
    pData->Release();
    if (FAILED(hr)) {
        LPSTR pszSystem = NULL;
        ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, NULL, (DWORD)hr,
                         MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&pszSystem, 0, NULL);
        // The pointer stays NULL when the system has no text for the code. Otherwise the system
        // allocated the buffer, and LocalFree must return it.
        if (pszSystem != NULL) {
            GXOleShowText(pszSystem);
            ::LocalFree(pszSystem);
        }
        GXOleShowString(nFailedID);
        return FALSE;
    }
    return TRUE;
#else
    return FALSE;
#endif
}

} // namespace

BOOL CGXOlePreview::Copy()
{
    if (RefuseWhileSpawned())
        return FALSE;
    CGXOleViewer* pViewer = GetOleViewer();
    if (pViewer == NULL)
        return FALSE;
    pViewer->SetOwner(this);
    NeedStyle();
    pViewer->GetData(Style());
    if (!PutOnClipboard(pViewer->GetCopyData(), kIdsCopyFailed))
        return FALSE;
    // A copy changes nothing in the cell, so the viewer is closed at once and never becomes the
    // spawned one.
    pViewer->OnClose();
    pViewer->Release();
    pViewer->SetOwner(NULL);
    return TRUE;
}

BOOL CGXOlePreview::Cut()
{
    if (RefuseWhileSpawned())
        return FALSE;
    CGXOleViewer* pViewer = GetOleViewer();
    if (pViewer == NULL)
        return FALSE;
    // The owner must be set before GetCutData, which marks the cell modified through it.
    pViewer->SetOwner(this);
    NeedStyle();
    pViewer->GetData(Style());
    if (!PutOnClipboard(pViewer->GetCutData(), kIdsCutFailed))
        return FALSE;
    // Unlike Copy, the viewer is kept: its emptied variant is what Store writes to the cell.
    m_pSpawnedViewer = pViewer;
    return TRUE;
}

BOOL CGXOlePreview::CanCopy()
{
    // Answers FALSE without the warning that RefuseWhileSpawned shows, so asking whether a command
    // is available opens no message box.
    if (m_pSpawnedViewer != NULL)
        return FALSE;
    CGXOleViewer* pViewer = GetOleViewer();
    // Without a viewer nothing can be copied.
    return pViewer != NULL && pViewer->IsValid();
}

BOOL CGXOlePreview::CanCut()
{
    if (m_pSpawnedViewer != NULL)
        return FALSE;
    CGXOleViewer* pViewer = GetOleViewer();
    return pViewer != NULL && !IsReadOnly() && pViewer->IsValid();
}

BOOL CGXOlePreview::CanPaste()
{
    if (m_pSpawnedViewer != NULL)
        return FALSE;
    CGXOleViewer* pViewer = GetOleViewer();
    return pViewer != NULL && pViewer->CanPaste();
}
