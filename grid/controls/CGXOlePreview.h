// The OLE object cell: shows like a static cell with a small hot-spot button at its right edge and
// keeps an embedded object's bytes in user attribute 52794 (a byte-array variant). Opening,
// inserting, copying, cutting, pasting and deleting the object go through a viewer, which a grid
// that hosts database records hands out; this system has no such grid, so in every grid those
// operations do nothing and answer 0. The object itself is never drawn in the cell.
#pragma once

#include "CGXStatic.h"

class CGXChild;
class CGXOleViewer;
class CGXOleViewerFactory;
class CGXViewerManager;

class CGXOlePreview : public CGXStatic {
    GX_DECLARE_CONTROL(CGXOlePreview)
public:
    enum { idControl = 20132 };
    enum {
        attrObjectData = 52794,  // the object's bytes (CGXOleVarUserAttribute)
        attrViewerID = 52801,    // the viewer id (-1 when missing or empty)
    };
    enum { nButtonWidth = 13 };

    // Null gives the default viewer factory; the control owns the factory through its manager.
    CGXOlePreview(CGXGridCore* pGrid, UINT nID = idControl, CGXOleViewerFactory* pFactory = NULL);
    ~CGXOlePreview() override;

    void Init(ROWCOL nRow, ROWCOL nCol) override;
    // The button: a 13-pixel strip at the right edge, 13 pixels high, within the cell (one pixel
    // lower when the cell is taller).
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;
    CSize AddBorders(CSize size, const CGXStyle& style) override;
    BOOL Store() override;
    BOOL OnLeftCell(ROWCOL nOldRow, ROWCOL nOldCol, ROWCOL nNewRow, ROWCOL nNewCol) override;
    BOOL OnCancelEditing() override;
    void SetModify(BOOL bModified) override;
    BOOL GetModify() override { return m_bModified; }
    void SetActive(BOOL bActive) override;
    BOOL IsActive() override { return m_bActive; }
    void OnClickedButton(CGXChild* pChild) override;
    BOOL OnLButtonDblClk(UINT nFlags, CPoint pt) override;
    // Delete without Ctrl deletes the object; other keys go to the base.
    BOOL OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL Copy() override;
    BOOL Cut() override;
    BOOL Paste() override;
    BOOL CanCopy() override;
    BOOL CanCut() override;
    BOOL CanPaste() override;

    // The cell's data is object bytes (a byte-array variant in attribute 52794).
    virtual BOOL HasValidData();
    // Keeps the keyboard away while a server runs; returns the window that had the focus.
    virtual CWnd* EnterModal();
    virtual void LeaveModal(CWnd* pOldFocus);
    virtual void RestoreModalFlag();
    virtual void SaveModalFlag();
    // Tells the user a viewer is already open and brings it to the front.
    virtual void WarnViewerOpen();
    // The viewer of the cell, handed out by a grid of database records: none in this system.
    virtual CGXOleViewer* GetOleViewer();

    CGXChild* GetButton() const { return m_pButton; }
    CGXViewerManager* GetViewerManager() const { return m_pViewerManager; }
    CGXOleViewer* GetSpawnedViewer() const { return m_pSpawnedViewer; }

protected:
    // A spawned viewer refuses further editing: warns and answers TRUE.
    BOOL RefuseWhileSpawned();
    void ReleaseSpawnedViewer();

private:
    CGXOleViewer* m_pSpawnedViewer = NULL;
    CGXViewerManager* m_pViewerManager;
    BOOL m_bModified = FALSE;
    BOOL m_bActive = FALSE;
    BOOL m_bSavedModalFlag = FALSE;
    CGXChild* m_pButton;  // owned by the child list
};
