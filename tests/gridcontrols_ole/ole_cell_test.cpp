// The OLE object cell on a grid without a window (both trees): the viewer manager makes a viewer
// once per id and deletes viewers and factory with itself; the cell lays its button out at the right
// edge, counts only byte arrays as object data, and in a grid that hands out no viewers its
// clipboard operations and Delete do nothing and answer 0.
#include <gtest/gtest.h>

#include <afxdisp.h>

#include "CGXControlFactory.h"
#include "CGXChild.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXOlePreview.h"
#include "CGXOleVarUserAttribute.h"
#include "CGXOleViewer.h"
#include "CGXStatic.h"
#include "CGXStyle.h"
#include "CGXStyleCompareSubsetImp.h"
#include "CGXViewerManager.h"
#include "GXGridEngine.h"

namespace ole_cell_test {

namespace {

class OleGrid : public CGXGridCore {
public:
    OleGrid()
    {
        static bool started = false;
        if (!started) {
            GXStartGridEngine();
            started = true;
        }
        InitGridCore();
        GetData()->SetRowCount(5);
        GetData()->SetColCount(5);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }
};

// A viewer that only counts itself.
struct Counts {
    int made = 0, deleted = 0, factoryDeleted = 0;
};

class CountingViewer : public CGXOleViewer {
public:
    explicit CountingViewer(Counts& c) : m_c(c) { ++m_c.made; }
    ~CountingViewer() override { ++m_c.deleted; }
    BOOL Activate() override { return FALSE; }
    void OnClose() override {}
    void Release() override {}
    BOOL SaveToData() override { return FALSE; }
    COleVariant& GetDataVariant() override { return m_data; }
    IStorage* GetStorage() override { return nullptr; }
    IOleObject* GetOleObject() override { return nullptr; }
    IOleClientSite* CreateClientSite() override { return nullptr; }
    BOOL CanPaste() override { return FALSE; }
    BOOL PasteFromClipboard() override { return FALSE; }
    IDataObject* GetCopyData() override { return nullptr; }
    IAdviseSink* CreateAdviseSink() override { return nullptr; }
    BOOL InsertObject() override { return FALSE; }
    BOOL LoadObject(BOOL) override { return FALSE; }
#ifdef _WIN32
    CGXInterfaceManager& GetInterfaceMap() override { return *static_cast<CGXInterfaceManager*>(nullptr); }
#endif

private:
    Counts& m_c;
    COleVariant m_data;
};

class CountingFactory : public CGXOleViewerFactory {
public:
    explicit CountingFactory(Counts& c) : m_c(c) {}
    ~CountingFactory() override { ++m_c.factoryDeleted; }
    CGXOleViewer* CreateViewer(unsigned long) override { return new CountingViewer(m_c); }

private:
    Counts& m_c;
};

TEST(OleCell, ViewerManagerMakesOneViewerPerIdAndOwnsThemAll)
{
    Counts c;
    {
        CGXViewerManager manager(new CountingFactory(c));
        CGXOleViewer* a = manager.GetViewer(7);
        EXPECT_EQ(manager.FindOrCreateViewer(7), a);
        CGXOleViewer* b = manager.GetViewer(8);
        EXPECT_NE(b, a);
        EXPECT_EQ(c.made, 2);
        manager.Remove(8, FALSE);  // handed on: the caller deletes it
        EXPECT_EQ(c.deleted, 0);
        EXPECT_EQ(manager.Lookup(8), nullptr);
        EXPECT_EQ(manager.GetCount(), 1);
        delete b;
    }
    EXPECT_EQ(c.deleted, 2);
    EXPECT_EQ(c.factoryDeleted, 1);
}

CGXStyle ObjectStyle(const VARIANT& var)
{
    CGXOleVarUserAttribute attr;
    attr.SetVariant(var);
    CGXStyle style;
    style.SetUserAttribute(CGXOlePreview::attrObjectData, attr);
    return style;
}

TEST(OleCell, FactoryMakesTheCellAndItsButtonSitsAtTheRightEdge)
{
    OleGrid grid;
    CGXControlFactory factory;
    CGXControl* p = factory.CreateControl(CGXOlePreview::idControl, &grid);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->IsKindOf(RUNTIME_CLASS(CGXOlePreview)));
    CGXOlePreview* cell = static_cast<CGXOlePreview*>(p);

    struct Case {
        CRect cell, button;
    };
    const Case cases[] = {
        {CRect(10, 20, 110, 60), CRect(96, 21, 109, 34)},  // taller than the button: one pixel down
        {CRect(10, 20, 110, 30), CRect(96, 20, 109, 30)},  // lower: cut to the cell
        {CRect(10, 20, 18, 60), CRect(10, 21, 17, 34)},    // narrower than the button
    };
    for (const Case& k : cases) {
        cell->OnInitChildren(1, 1, k.cell);
        RECT r;
        cell->GetButton()->GetRect(r);
        EXPECT_EQ(CRect(r), k.button) << k.cell.left << "," << k.cell.top << "," << k.cell.right << "," << k.cell.bottom;
    }
    CGXStatic plain(&grid);
    CGXStyle style;
    EXPECT_EQ(cell->AddBorders(CSize(40, 12), style).cx, plain.AddBorders(CSize(40, 12), style).cx + 13);
    delete p;
}

TEST(OleCell, WithoutAViewerNothingIsCopiedCutPastedOrDeleted)
{
    OleGrid grid;
    CByteArray bytes;
    bytes.SetSize(3);
    bytes[0] = 1;
    COleVariant data(bytes);
    grid.SetStyleRange(CGXRange(2, 2), &ObjectStyle(data).SetControl(CGXOlePreview::idControl), gxOverride, 0,
                       nullptr, 0, gxDo);
    CGXStyle other;
    other.SetControl(CGXOlePreview::idControl);
    grid.SetStyleRange(CGXRange(3, 3), &ObjectStyle(COleVariant((LONG)5)).SetControl(CGXOlePreview::idControl),
                       gxOverride, 0, nullptr, 0, gxDo);
    grid.SetStyleRange(CGXRange(4, 4), &other, gxOverride, 0, nullptr, 0, gxDo);

    CGXOlePreview cell(&grid);
    cell.Init(2, 2);
    EXPECT_TRUE(cell.HasValidData());
    EXPECT_FALSE(cell.Copy());
    EXPECT_FALSE(cell.Cut());
    EXPECT_FALSE(cell.Paste());
    EXPECT_FALSE(cell.CanCopy());
    EXPECT_FALSE(cell.CanCut());
    EXPECT_FALSE(cell.CanPaste());
    EXPECT_FALSE(cell.OnGridKeyDown(0x2E /* Delete */, 1, 0));
    cell.OnClickedButton(cell.GetButton());
    EXPECT_EQ(cell.GetSpawnedViewer(), nullptr);
    EXPECT_FALSE(cell.GetModify());
    EXPECT_TRUE(cell.Store());
    CGXStyle after;
    grid.ComposeStyleRowCol(2, 2, &after);
    ASSERT_TRUE(after.HasUserAttribute(CGXOlePreview::attrObjectData));
    const CGXOleVarUserAttribute* pAttr =
        dynamic_cast<const CGXOleVarUserAttribute*>(&after.GetUserAttribute(CGXOlePreview::attrObjectData));
    ASSERT_NE(pAttr, nullptr);
    CByteArray kept;
    ASSERT_TRUE(pAttr->GetVariant()->GetByteArray(kept));
    EXPECT_EQ(kept.GetSize(), 3);

    cell.Init(3, 3);  // a number is no object data
    EXPECT_FALSE(cell.HasValidData());
    cell.Init(4, 4);  // no data at all
    EXPECT_FALSE(cell.HasValidData());
}

// A grid of records hands the cell a viewer: the viewer runs while the grid is locked against
// activation (the server's window takes the focus), and what the cell stores afterwards is marked
// as stored by the cell.
class LockWatchingViewer : public CountingViewer {
public:
    LockWatchingViewer(Counts& c, CGXGridCore& grid) : CountingViewer(c), m_grid(grid) {}
    BOOL Open(const CGXStyle&, CGXGridCore*, CGXOlePreview*, BOOL) override
    {
        m_bLockedWhileOpen = m_grid.m_bActivationLock;
        CByteArray bytes;
        bytes.SetSize(2);
        bytes[0] = 7;
        GetDataVariant() = COleVariant(bytes);
        return TRUE;
    }
    BOOL m_bLockedWhileOpen = FALSE;

private:
    CGXGridCore& m_grid;
};

class ViewerCell : public CGXOlePreview {
public:
    ViewerCell(CGXGridCore* pGrid, CGXOleViewer* pViewer) : CGXOlePreview(pGrid), m_pViewer(pViewer) {}
    CGXOleViewer* GetOleViewer() override { return m_pViewer; }

private:
    CGXOleViewer* m_pViewer;
};

TEST(OleCell, ViewerRunsUnderTheGridLockAndTheStoreIsMarkedAsTheCells)
{
    OleGrid grid;
    Counts c;
    LockWatchingViewer viewer(c, grid);
    ViewerCell cell(&grid, &viewer);
    grid.SetStyleRange(CGXRange(2, 2), &CGXStyle().SetControl(CGXOlePreview::idControl), gxOverride, 0, nullptr, 0,
                       gxDo);
    cell.Init(2, 2);
    cell.OnClickedButton(cell.GetButton());
    ASSERT_EQ(cell.GetSpawnedViewer(), &viewer);
    EXPECT_TRUE(viewer.m_bLockedWhileOpen);
    EXPECT_FALSE(grid.m_bActivationLock);  // given back when the viewer returned

    cell.SetModify(TRUE);
    EXPECT_TRUE(cell.Store());
    CGXStyle after;
    grid.ComposeStyleRowCol(2, 2, &after);
    ASSERT_TRUE(after.HasUserAttribute(CGXOlePreview::attrObjectData));
    const CGXOleVarUserAttribute* pAttr =
        dynamic_cast<const CGXOleVarUserAttribute*>(&after.GetUserAttribute(CGXOlePreview::attrObjectData));
    ASSERT_NE(pAttr, nullptr);
    EXPECT_TRUE(pAttr->m_bStoredByCell);
    CByteArray kept;
    ASSERT_TRUE(pAttr->GetVariant()->GetByteArray(kept));
    EXPECT_EQ(kept.GetSize(), 2);
    cell.OnCancelEditing();  // releases the viewer before it goes out of scope
}

// Two variant attributes are equal when they hold the same data: an object's bytes told apart by
// one byte, or a number from another number, make the styles that carry them differ (cells with
// different objects are then never taken for alike, e.g. when equal neighbours are merged).
TEST(OleVarAttribute, EqualOnlyWhenTheHeldDataIsTheSame)
{
    GXInstallStyleCompareSubset();
    const auto bytes = [](std::initializer_list<BYTE> b) {
        CByteArray a;
        for (BYTE c : b)
            a.Add(c);
        return COleVariant(a);
    };
    const COleVariant none;
    const struct {
        const char* pszWhat;
        COleVariant a, b;
        WORD nIdB;
        bool bEqual;
    } cases[] = {
        {"same bytes", bytes({'B', 'M', 1, 2}), bytes({'B', 'M', 1, 2}), 52794, true},
        {"one byte differs", bytes({'B', 'M', 1, 2}), bytes({'B', 'M', 1, 3}), 52794, false},
        {"shorter", bytes({'B', 'M', 1, 2}), bytes({'B', 'M', 1}), 52794, false},
        {"same number", COleVariant((LONG)7), COleVariant((LONG)7), 52794, true},
        {"other number", COleVariant((LONG)7), COleVariant((LONG)8), 52794, false},
        {"number and bytes", COleVariant((LONG)7), bytes({7}), 52794, false},
        {"empty and bytes", none, bytes({1}), 52794, false},
        {"both empty", none, none, 52794, true},
        {"other id", bytes({1}), bytes({1}), 52795, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CGXOleVarUserAttribute a, b;
        a.m_nId = 52794;
        b.m_nId = c.nIdB;
        if (c.a.vt != VT_EMPTY)
            a.SetVariant(c.a);
        if (c.b.vt != VT_EMPTY)
            b.SetVariant(c.b);
        EXPECT_EQ(a.IsEqual(b) != FALSE, c.bEqual);
        EXPECT_EQ(b.IsEqual(a) != FALSE, c.bEqual);
        EXPECT_TRUE(a.IsEqual(a));
        CGXStyle sa, sb;
        sa.SetUserAttribute(52794, a);
        sb.SetUserAttribute(c.nIdB, b);
        EXPECT_EQ(sa.CompareSubset(sb) && sb.CompareSubset(sa), c.bEqual);
    }
}

} // namespace

}  // namespace ole_cell_test
