// Parameter object: defaults, flag tests, who deletes what (run under ASan for leaks and double
// deletes), the command lists, the covered-cell pool and the forwards to the installed features.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CGXAbstractCoveredCellPoolImp.h"
#include "CGXData.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXProperties.h"
#include "CGXStylesMap.h"
#include "GridFeatureFakes.h"

namespace grid_param_test {

using namespace gridtest;

namespace {

// Objects that note their own life; an address may be reused after a deletion, so tests ask
// whether an object is alive.
std::set<const void*>& Alive()
{
    // Built on first use and shared by the tests in this process, so an object leaked by one test
    // is still listed when a later one looks.
    static std::set<const void*> s;
    return s;
}
// Looks only at the address and never dereferences it, so it may be asked about a deleted object.
// It also answers true for a pointer that was never tracked.
bool IsDeleted(const void* p) { return Alive().count(p) == 0; }

// The tracked classes add themselves on construction and leave the set on destruction. The
// destructors are virtual, so a delete through a base pointer is noted too.
class TrackedData : public CGXData {
public:
    TrackedData() { Alive().insert(this); }
    ~TrackedData() override { Alive().erase(this); }
};
class TrackedStylesMap : public CGXStylesMap {
public:
    TrackedStylesMap() { Alive().insert(this); }
    ~TrackedStylesMap() override { Alive().erase(this); }
};
class TrackedProperties : public CGXProperties {
public:
    TrackedProperties() { Alive().insert(this); }
    ~TrackedProperties() override { Alive().erase(this); }
};
class TrackedObject : public CObject {
public:
    TrackedObject() { Alive().insert(this); }
    ~TrackedObject() override { Alive().erase(this); }
};

// Stands in for the covered-cell feature. It counts the pools it makes and notes each update as
// the pool with the number of ranges at that moment. It keeps no ownership of the pools; the
// parameter object must delete them.
class FakePools : public CGXAbstractCoveredCellPoolImp {
public:
    int created = 0;
    std::vector<std::pair<CObject*, int>> updates;
    CObject* CreatePool() override
    {
        created++;
        return new TrackedObject;
    }
    void UpdatePool(CObject* pPool, CGXRangeList& ranges) override { updates.push_back({pPool, (int)ranges.GetCount()}); }
};

} // namespace

TEST(GridParamTest, Defaults)
{
    CGXGridParam p;
    struct Case {
        const char* name;
        long value, expected;
    };
    // The values are gathered in a table so that a failure names the setting and the remaining
    // ones are still compared.
    const Case cases[] = {
        {"UndoEnabled", p.IsUndoEnabled(), 1}, {"MaxUndo", p.m_nMaxUndo, 512}, {"TransactionLevel", p.m_nTransactionLevel, 0},
        {"UndoStyleRows", p.m_wUndoStyleFlagsRows, 3}, {"UndoStyleCols", p.m_wUndoStyleFlagsCols, 3},
        {"Selection", p.m_wAllowSelection, 0xFF}, {"DragSelection", p.IsDragSelectionEnabled(), 1},
        {"DragRows", p.m_bDragRows, 1}, {"RowSizing", p.m_wAllowTrackRowHeight, 0xB2},
        {"ColSizing", p.m_wAllowTrackColWidth, 0xB2}, {"MoveFlags", p.m_wMoveFlags, 0}, {"Zoom", p.m_nZoom, 100},
        {"DefaultHeight", p.m_nDefaultHeight, 1200}, {"DefaultWidth", p.m_nDefaultWidth, 10000},
        {"FrozenRows", p.m_nFrozenRows, 0}, {"HeaderCols", p.m_nHeaderCols, 0}, {"FillMode", p.m_wFillMode, 2},
        {"LastSortedCol", p.m_nLastSortedCol, -1}, {"LastSortedRow", p.m_nLastSortedRow, -1},
        {"SharedZoomFlags", p.m_wSharedZoomFlags, 4}, {"ProtectReadOnlyPaste", p.ProtectReadOnlyPaste, 1},
        {"RefreshRowHeaders", p.RefreshRowHeaders, 1}, {"RefreshColHeaders", p.RefreshColHeaders, 1},
        {"CellOffset", p.m_nCellOffset, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
    // Row 0 and column 0 start with stored sizes of their own, 1400 and 6000, instead of the
    // defaults 1200 and 10000.
    LONG v = 0;
    EXPECT_TRUE(p.m_RowHeights.Lookup(0, v));
    EXPECT_EQ(v, 1400);
    EXPECT_TRUE(p.m_ColWidths.Lookup(0, v));
    EXPECT_EQ(v, 6000);
    EXPECT_EQ(p.GetData(), nullptr);
    EXPECT_EQ(p.GetProperties(), nullptr);
    EXPECT_EQ(p.GetStylesMap(), nullptr);
    EXPECT_EQ(p.GetCoveredCellPool(), nullptr); // no covered-cell feature installed
    EXPECT_TRUE(p.GetUndoList()->IsEmpty());
    EXPECT_TRUE(p.GetRedoList()->IsEmpty());
    EXPECT_TRUE(p.m_sTitle.IsEmpty());
}

TEST(GridParamTest, CellOffsetComesFromTheEngineSetting)
{
    LONG saved = GXGetAppData()->m_nCellOffset;
    GXGetAppData()->m_nCellOffset = 7;
    CGXGridParam p;
    // The global setting is put back before the check, so the 7 can only come from a copy taken in
    // the constructor. Restoring it here also keeps later tests unaffected.
    GXGetAppData()->m_nCellOffset = saved;
    EXPECT_EQ(p.m_nCellOffset, 7);
}

TEST(GridParamTest, FlagTests)
{
    CGXGridParam p;
    struct Case {
        const char* name;
        BOOL result, expected;
    };
    // A flag test is true when at least one asked bit is set. Sizing starts as 0xB2: 0xB2 & 3 is
    // 2, so true, while 0xB2 & 1 and 0xB2 & 0x4D are 0. Selection starts as 0xFF, which holds 64
    // but not 256. The results are compared with TRUE itself, so they must be exactly 1 and not
    // the masked bits.
    const Case fresh[] = {
        {"Selection64", p.IsSelectionEnabled(64), TRUE}, {"Selection256", p.IsSelectionEnabled(256), FALSE},
        {"RowSizing3", p.TestRowSizingFlags(3), TRUE}, {"RowSizing1", p.TestRowSizingFlags(1), FALSE},
        {"ColSizing0x80", p.TestColSizingFlags(0x80), TRUE}, {"ColSizing0x4D", p.TestColSizingFlags(0x4D), FALSE},
        {"Move2", p.TestMoveFlags(2), FALSE}, {"Move3", p.TestMoveFlags(3), FALSE},
    };
    for (const Case& c : fresh)
        EXPECT_EQ(c.result, c.expected) << c.name;
    // One common bit is enough: 3 & 1 is 1, although bit 2 is not set. A test asking for all bits
    // would fail here.
    p.m_wMoveFlags = 1;
    EXPECT_TRUE(p.TestMoveFlags(3));
    EXPECT_FALSE(p.TestMoveFlags(2));
    p.m_wAllowSelection = 0x10;
    EXPECT_FALSE(p.IsSelectionEnabled(64));
    EXPECT_TRUE(p.IsSelectionEnabled(16));
}

// Walks one slot through the changes between owned and lent objects. The flag given with an object
// decides whether the parameter object deletes it when it is replaced.
TEST(GridParamTest, ReplacingOwnedAndSharedObjects)
{
    TrackedData* shared = new TrackedData;
    {
        CGXGridParam p;
        TrackedData* owned = new TrackedData;
        p.SetData(owned, TRUE);
        p.SetData(shared, FALSE); // the owned one goes
        EXPECT_TRUE(IsDeleted(owned));
        EXPECT_EQ(p.GetData(), shared);
        TrackedData* next = new TrackedData;
        p.SetData(next, TRUE); // the shared one stays
        EXPECT_FALSE(IsDeleted(shared));
        // Setting the object already held must not delete it first, or the slot would keep a
        // dangling pointer.
        p.SetData(next, TRUE); // the same object again stays alive
        EXPECT_FALSE(IsDeleted(next));
        EXPECT_EQ(p.GetData(), next);
        // The same pointer with FALSE only gives up ownership. From here the test has to delete
        // the object itself, which is why clearing the slot below leaves it alive.
        p.SetData(next, FALSE); // now only lent
        EXPECT_FALSE(IsDeleted(next));
        p.SetData(NULL, FALSE);
        EXPECT_FALSE(IsDeleted(next));
        delete next;
    }
    // Checked after the parameter object is gone: neither replacing the lent store nor the
    // destructor deleted it.
    EXPECT_FALSE(IsDeleted(shared));
    delete shared;
}

TEST(GridParamTest, DestructionDeletesWhatIsOwnedOnly)
{
    struct Case {
        const char* name;
        BOOL own;
    };
    // Runs once with ownership and once without. The flag covers only the four objects passed to
    // setters; commands, pools and held objects are deleted in both runs.
    for (const Case& c : {Case{"owned", TRUE}, Case{"shared", FALSE}}) {
        SCOPED_TRACE(c.name);
            TrackedData* data = new TrackedData;
        TrackedStylesMap* styles = new TrackedStylesMap;
        TrackedProperties* props = new TrackedProperties;
        TrackedObject* device = new TrackedObject;
        TrackedObject* undo = new TrackedObject;
        TrackedObject* redo = new TrackedObject;
        TrackedObject* pool = new TrackedObject;
        TrackedObject* held = new TrackedObject;
        {
            // The inner scope ends the parameter object's life before the checks, so they see what
            // its destructor did.
            CGXGridParam p;
            p.SetData(data, c.own);
            p.SetStylesMap(styles, c.own);
            p.SetProperties(props, c.own);
            p.SetPrintDevice(device, c.own);
            p.GetUndoList()->AddHead(undo);
            p.GetRedoList()->AddHead(redo);
            p.m_apPools[3] = pool;
            p.m_apOwnedObjects.Add(held);
        }
        for (const void* q : {(const void*)undo, (const void*)redo, (const void*)pool, (const void*)held})
            EXPECT_TRUE(IsDeleted(q));
        // Expected to be deleted exactly when owned: c.own != 0 gives true in the first run and
        // false in the second.
        for (const void* q : {(const void*)data, (const void*)styles, (const void*)props, (const void*)device})
            EXPECT_EQ(IsDeleted(q), c.own != 0);
        // Lent objects survive the destructor, so the test frees them. In the owned run this would
        // be a second delete.
        if (!c.own) {
            delete data;
            delete styles;
            delete props;
            delete device;
        }
    }
}

TEST(GridParamTest, TwoParameterObjectsShareOneStore)
{
    TrackedData* data = new TrackedData;
    CGXGridParam* owner = new CGXGridParam;
    owner->SetData(data, TRUE);
    {
        // The borrower writes into the common store and is destroyed first. The store and the
        // style at 1,1 must outlive it, since only the owner may delete them.
        CGXGridParam borrower;
        borrower.SetData(data, FALSE);
        CGXStyle s;
        s.SetValue("v");
        borrower.GetData()->StoreStyleRowCol(1, 1, &s, gxCopy, 0);
    }
    EXPECT_FALSE(IsDeleted(data));
    CGXStyle out;
    EXPECT_TRUE(owner->GetData()->GetStyleRowCol(1, 1, out, gxCopy, 0));
    delete owner;
    EXPECT_TRUE(IsDeleted(data));
}

TEST(GridParamTest, EmptyRedoListDeletesItsCommands)
{
    CGXGridParam p;
    TrackedObject* a = new TrackedObject;
    TrackedObject* b = new TrackedObject;
    TrackedObject* u = new TrackedObject;
    p.GetRedoList()->AddHead(a);
    p.GetRedoList()->AddHead(b);
    p.GetUndoList()->AddHead(u);
    // Emptying must delete the commands as well as unlink them, and must leave the undo list
    // alone. The remaining undo command is deleted with the parameter object.
    p.EmptyRedoList();
    EXPECT_TRUE(p.GetRedoList()->IsEmpty());
    EXPECT_TRUE(IsDeleted(a) && IsDeleted(b));
    EXPECT_FALSE(IsDeleted(u));
    EXPECT_EQ(p.GetUndoList()->GetCount(), 1);
}

TEST(GridParamTest, CoveredCellPoolComesFromItsFeature)
{
    FakePools pools;
    const void* created = NULL;
    {
        CGXGridParam late; // made before the feature is there
        Installed<CGXAbstractCoveredCellPoolImp> inst(GXGetAppData()->m_pCoveredCellPoolImp, &pools);
        late.m_CoveredCellsList.AddTail(new CGXRange(1, 1, 2, 2));
        // This object was built without a pool, so the update has to create one before passing on
        // its single range.
        late.UpdateCoveredCellPool();
        ASSERT_NE(late.GetCoveredCellPool(), nullptr);
        EXPECT_EQ(pools.updates.size(), 1u);
        EXPECT_EQ(pools.updates[0].first, late.GetCoveredCellPool());
        EXPECT_EQ(pools.updates[0].second, 1);

        CGXGridParam p;
        created = p.GetCoveredCellPool();
        ASSERT_NE(created, nullptr);
        p.CreateCoveredCellPool(); // keeps the one it has
        EXPECT_EQ(p.GetCoveredCellPool(), created);
        // One pool for each parameter object: the first came with the update, the second with the
        // constructor. The explicit create call added none.
        EXPECT_EQ(pools.created, 2);
    }
    EXPECT_TRUE(IsDeleted(created));
    // Nothing tracked may be left, including the pool of the object made before the feature was
    // installed.
    EXPECT_TRUE(Alive().empty());
}

TEST(GridParamTest, ArchiveAndCopyGoThroughTheirFeatures)
{
    CGXGridParam a, b;
    b.m_nZoom = 50;
    // Without a copy feature, assignment leaves the target as it was, so the zoom stays 50 instead
    // of becoming the default 100.
    b.Assign(a); // nothing installed: unchanged
    EXPECT_EQ(b.m_nZoom, 50);

    FakeDocSerialize doc;
    FakeParamCopy copy;
    Installed<CGXAbstractGridDocSerializeImp> i1(GXGetAppData()->m_pDocSerializeImp, &doc);
    Installed<CGXAbstractGridParamCopyOperatorImp> i2(GXGetAppData()->m_pParamCopyOperatorImp, &copy);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        a.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(&b.Assign(a), &b);
    // Assigning an object to itself must not reach the copy feature. The log below therefore holds
    // one target and one source, both from the assignment before.
    b.Assign(b);
    EXPECT_EQ(doc.log.calls, (std::vector<std::string>{CallLog::Of("param", &a)}));
    EXPECT_EQ(copy.log.calls, (std::vector<std::string>{CallLog::Of("param", &b), CallLog::Of("from", &a)}));
}

TEST(GridParamTest, CreatedByRunTimeClass)
{
    CObject* p = RUNTIME_CLASS(CGXGridParam)->CreateObject();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CGXGridParam)));
    EXPECT_EQ(RUNTIME_CLASS(CGXGridParam)->m_wSchema, 1u);
    delete p;
    // These classes can also be created by name at run time but have schema 0, unlike the
    // parameter object's 1. The caller owns what CreateObject returns.
    for (CRuntimeClass* c : {RUNTIME_CLASS(CGXData), RUNTIME_CLASS(CGXStylesMap), RUNTIME_CLASS(CGXProperties)}) {
        CObject* q = c->CreateObject();
        ASSERT_NE(q, nullptr) << c->m_lpszClassName;
        EXPECT_EQ(c->m_wSchema, 0u);
        delete q;
    }
}

}  // namespace grid_param_test
