// Every feature entry point of the core, driven from the same tables that declare them: without
// its feature an entry answers 0 and does not fail; with a feature it calls the feature's
// operation of the table row once, with the grid first, and hands back its answer.
#include <gtest/gtest.h>

#include "CGXGridCore.h"
#include "CGXSortInfoArray.h"
#include "FeatureFakes.h"

#include "qelafx/cmdtarget.h"

namespace feature_entries_test {

namespace {

// Argument values for calling an entry without knowing its parameters.
template <class T>
struct Sample {
    static T Get() { return T(); }
};
template <class T>
struct Sample<T&> {
    static T& Get()
    {
        static T value;
        return value;
    }
};
template <class T>
struct Sample<const T&> {
    static const T& Get() { return Sample<T&>::Get(); }
};
template <>
struct Sample<CArchive&> {
    static CArchive& Get()
    {
        static CFile file;
        static CArchive ar(&file, CArchive::load);
        return ar;
    }
};

template <class R, class... A>
bool AnswersZero(CGXGridCore& grid, R (CGXGridCore::*pfn)(A...))
{
    if constexpr (std::is_void_v<R>) {
        (grid.*pfn)(Sample<A>::Get()...);
        return true;
    } else {
        return (grid.*pfn)(Sample<A>::Get()...) == R();
    }
}

template <class R, class... A>
bool AnswersFeature(CGXGridCore& grid, R (CGXGridCore::*pfn)(A...))
{
    if constexpr (std::is_void_v<R>) {
        (grid.*pfn)(Sample<A>::Get()...);
        return true;
    } else {
        return (grid.*pfn)(Sample<A>::Get()...) == FakeAnswer<R>();
    }
}

struct EntryCase {
    const char* entry;
    const char* op;
    bool (*answersZero)(CGXGridCore&);
    bool (*answersFeature)(CGXGridCore&);
};

#define ENTRY_CASE(member, ret, entry, op, params, args)                                          \
    {#entry, #op, [](CGXGridCore& g) { return AnswersZero(g, &CGXGridCore::entry); },             \
     [](CGXGridCore& g) { return AnswersFeature(g, &CGXGridCore::entry); }},

#define TABLE_TEST(table, cls, member)                                                            \
    TEST(FeatureEntries, cls)                                                                     \
    {                                                                                             \
        const EntryCase cases[] = {table(ENTRY_CASE, _)};                                         \
        CGXGridCore grid;                                                                         \
        grid.member = nullptr; /* a built feature stays in the list, which deletes it */          \
        for (const EntryCase& c : cases)                                                          \
            EXPECT_TRUE(c.answersZero(grid)) << c.entry;                                          \
        Fake##cls* pFake = new Fake##cls;                                                         \
        grid.member = pFake;                                                                      \
        grid.AddFeature(pFake);                                                                   \
        for (const EntryCase& c : cases) {                                                        \
            pFake->log = FakeLog();                                                               \
            EXPECT_TRUE(c.answersFeature(grid)) << c.entry;                                       \
            ASSERT_EQ(pFake->log.calls.size(), 1u) << c.entry;                                    \
            EXPECT_EQ(pFake->log.calls[0], c.op) << c.entry;                                      \
            EXPECT_EQ(pFake->log.pGrid, &grid) << c.entry;                                        \
        }                                                                                         \
    }
GX_FEATURE_TABLES(TABLE_TEST)

class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { enabled.push_back(bOn); }
    std::vector<BOOL> enabled;
};

TEST(FeatureEntries, UndoAndRedoMenuItemsAreDisabledWithoutCommandFactory)
{
    CGXGridCore grid;
    RecordingCmdUI undo, redo;
    EXPECT_FALSE(grid.UpdateUndoMenuText(&undo));
    EXPECT_FALSE(grid.UpdateRedoMenuText(&redo));
    EXPECT_EQ(undo.enabled, std::vector<BOOL>{FALSE});
    EXPECT_EQ(redo.enabled, std::vector<BOOL>{FALSE});
    grid.UpdateUndoMenuText(nullptr); // nothing to disable: no failure

    FakeCGXCommandFactory* pFactory = new FakeCGXCommandFactory;
    grid.m_pCommandFactory = pFactory;
    grid.AddFeature(pFactory);
    RecordingCmdUI item;
    EXPECT_TRUE(grid.UpdateUndoMenuText(&item)); // the factory's answer
    EXPECT_TRUE(grid.UpdateRedoMenuText(&item));
    EXPECT_TRUE(item.enabled.empty()); // the factory words the items itself
    EXPECT_EQ(pFactory->log.calls, (std::vector<std::string>{"UpdateUndoMenuText", "UpdateRedoMenuText"}));
}

TEST(FeatureEntries, CopyTextIsEmptyWithoutTextExchange)
{
    CGXGridCore grid;
    EXPECT_TRUE(grid.GetCopyTextRowCol(3, 4).IsEmpty());
    FakeCGXGridTextDataExchangeImp* pText = new FakeCGXGridTextDataExchangeImp;
    grid.m_pTextDataExchangeImp = pText;
    grid.AddFeature(pText);
    EXPECT_STREQ(grid.GetCopyTextRowCol(3, 4), "3,4");
}

TEST(FeatureEntries, SortOnAnotherGridReachesThatGridsFeature)
{
    CGXGridCore caller, target;
    FakeCGXGridSortImp* pSort = new FakeCGXGridSortImp;
    target.m_pSortImp = pSort;
    target.AddFeature(pSort);
    EXPECT_TRUE(caller.SortRowsOnGrid(&target, Sample<CGXSortInfoArray&>::Get(), 0));
    EXPECT_EQ(pSort->log.pGrid, &target);
    EXPECT_FALSE(caller.SortRowsOnGrid(&caller, Sample<CGXSortInfoArray&>::Get(), 0));
    EXPECT_FALSE(caller.SortRowsOnGrid(nullptr, Sample<CGXSortInfoArray&>::Get(), 0));
}

// Records the range list the clipboard feature is handed.
class ListRecordingCutPaste : public FakeCGXGridCutPasteImp {
public:
    BOOL CopyCellsDirect(CGXGridCore* pGrid, const CGXRangeList& list) override { return Record(list); }
    BOOL CutCells(CGXGridCore* pGrid, const CGXRangeList& list, BOOL bStyleOnly) override
    {
        styleOnly = bStyleOnly;
        return Record(list);
    }
    BOOL Record(const CGXRangeList& list)
    {
        ranges.clear();
        for (POSITION pos = list.GetHeadPosition(); pos;)
            ranges.push_back(*list.GetNext(pos));
        return TRUE;
    }
    std::vector<CGXRange> ranges;
    BOOL styleOnly = FALSE;
};

TEST(FeatureEntries, SingleRangeWrappersHandOverAOneRangeList)
{
    CGXGridCore grid;
    EXPECT_FALSE(grid.CopyCellsDirectRange(CGXRange(2, 3, 4, 5)));
    EXPECT_FALSE(grid.CutCellsRange(CGXRange(2, 3, 4, 5), TRUE));
    ListRecordingCutPaste* pClip = new ListRecordingCutPaste;
    grid.m_pCutPasteImp = pClip;
    grid.AddFeature(pClip);
    EXPECT_TRUE(grid.CopyCellsDirectRange(CGXRange(2, 3, 4, 5)));
    ASSERT_EQ(pClip->ranges.size(), 1u);
    EXPECT_EQ(pClip->ranges[0], CGXRange(2, 3, 4, 5));
    EXPECT_TRUE(grid.CutCellsRange(CGXRange().SetRows(7, 9), TRUE));
    ASSERT_EQ(pClip->ranges.size(), 1u);
    EXPECT_EQ(pClip->ranges[0], CGXRange().SetRows(7, 9));
    EXPECT_TRUE(pClip->styleOnly);
}

} // namespace

}  // namespace feature_entries_test
#undef ENTRY_CASE
#undef TABLE_TEST
