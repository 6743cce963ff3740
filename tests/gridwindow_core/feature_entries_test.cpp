// Every feature entry point of the core, stated here per feature apart from the tables that declare
// them (a wrong row in a table fails here): without its feature an entry answers 0 and does not
// fail; with the feature it calls the stated operation once, with the grid first, and hands back
// the feature's answer. Each entry takes the stated number of words after the grid.
#include <gtest/gtest.h>

#include "CGXGridCore.h"
#include "CGXSortInfoArray.h"
#include "FeatureFakes.h"

#include "qelafx/cmdtarget.h"

#include <cctype>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace feature_entries_test {

namespace {

// Argument values for calling an entry without knowing its parameters: each word of a call gets
// a value of its own (numbers, ranges, points and pointers differ, references name different
// objects), so that a word handed on in another's place shows in what the feature receives.
constexpr size_t kWords = 12;
template <class T>
struct Sample {
    static T Get(size_t i)
    {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            return T(i + 2);
        } else if constexpr (std::is_pointer_v<T>) {
            alignas(16) static unsigned char cells[kWords][64];
            return reinterpret_cast<T>(cells[i]);
        } else if constexpr (std::is_same_v<T, CGXRange>) {
            return CGXRange(ROWCOL(i + 1), ROWCOL(i + 2), ROWCOL(i + 3), ROWCOL(i + 4));
        } else if constexpr (std::is_same_v<T, CPoint>) {
            return CPoint(int(i + 1), int(i + 7));
        } else {
            return T();
        }
    }
};
template <class T>
struct Sample<T&> {
    static T& Get(size_t i)
    {
        static T values[kWords];
        return values[i];
    }
};
template <class T>
struct Sample<const T&> {
    static const T& Get(size_t i) { return Sample<T&>::Get(i); }
};
template <>
struct Sample<CArchive&> {
    static CArchive& Get(size_t i)
    {
        static CFile files[kWords];
        static std::unique_ptr<CArchive> archives[kWords];
        if (!archives[i])
            archives[i].reset(new CArchive(&files[i], CArchive::load));
        return *archives[i];
    }
};

template <class R, class... A, size_t... I>
R CallWithSamples(CGXGridCore& grid, R (CGXGridCore::*pfn)(A...), std::index_sequence<I...>)
{
    return (grid.*pfn)(Sample<A>::Get(I)...);
}

// What the feature must receive after the grid: each sample word in its place.
template <class R, class... A, size_t... I>
std::vector<std::string> SampleTexts(R (CGXGridCore::*)(A...), std::index_sequence<I...>)
{
    return FakeArgTexts(Sample<A>::Get(I)...);
}

template <class R, class... A>
bool AnswersZero(CGXGridCore& grid, R (CGXGridCore::*pfn)(A...))
{
    if constexpr (std::is_void_v<R>) {
        CallWithSamples(grid, pfn, std::index_sequence_for<A...>());
        return true;
    } else {
        return CallWithSamples(grid, pfn, std::index_sequence_for<A...>()) == R();
    }
}

template <class R, class... A>
bool AnswersFeature(CGXGridCore& grid, R (CGXGridCore::*pfn)(A...))
{
    if constexpr (std::is_void_v<R>) {
        CallWithSamples(grid, pfn, std::index_sequence_for<A...>());
        return true;
    } else {
        return CallWithSamples(grid, pfn, std::index_sequence_for<A...>()) == FakeAnswer<R>();
    }
}

template <class R, class... A>
std::vector<std::string> SampleWordsOf(R (CGXGridCore::*pfn)(A...))
{
    return SampleTexts(pfn, std::index_sequence_for<A...>());
}

// The words an entry takes after the grid: a cell range by value counts six, a point two,
// anything else (a reference or a pointer among them) one.
template <class T>
constexpr int WordsOf()
{
    if constexpr (std::is_same_v<T, CGXRange>)
        return 6;
    else if constexpr (std::is_same_v<T, CPoint>)
        return 2;
    else
        return 1;
}
template <class R, class... A>
constexpr int Words(R (CGXGridCore::*)(A...))
{
    return (0 + ... + WordsOf<A>());
}

// One entry of the core as this test states it, apart from the tables that declare the entries:
// its name, the feature operation it reaches and the words it takes after the grid.
struct Entry {
    const char* entry;
    const char* op;
    int words;
    int declaredWords;
    bool (*answersZero)(CGXGridCore&);
    bool (*answersFeature)(CGXGridCore&);
    std::vector<std::string> (*sampleWords)();
};

#define ENTRY(name, op, words)                                                                    \
    Entry{#name, #op, words, Words(&CGXGridCore::name),                                           \
          [](CGXGridCore& g) { return AnswersZero(g, &CGXGridCore::name); },                      \
          [](CGXGridCore& g) { return AnswersFeature(g, &CGXGridCore::name); },                   \
          [] { return SampleWordsOf(&CGXGridCore::name); }}

// Every stated entry answers 0 without its feature; with the feature (and no other) installed it
// calls the stated operation once, with the grid first, and hands back its answer. The feature's
// table has as many rows as are stated.
template <class Fake, class Member>
void CheckEntries(Member CGXGridCore::*member, const std::vector<Entry>& entries, size_t nTableRows)
{
    EXPECT_EQ(entries.size(), nTableRows) << "entries stated against rows in the feature's table";
    CGXGridCore grid;
    // Only the feature under test: an entry that reaches another feature answers 0 and calls nothing.
    // The built features stay in the core's list, which deletes them.
#define NO_FEATURE(table, cls, member) grid.member = nullptr;
    GX_FEATURE_TABLES(NO_FEATURE)
#undef NO_FEATURE
    for (const Entry& e : entries) {
        EXPECT_EQ(e.declaredWords, e.words) << e.entry;
        EXPECT_TRUE(e.answersZero(grid)) << e.entry;
    }
    Fake* pFake = new Fake;
    grid.*member = pFake;
    grid.AddFeature(pFake);
    for (const Entry& e : entries) {
        pFake->log = FakeLog();
        EXPECT_TRUE(e.answersFeature(grid)) << e.entry;
        ASSERT_EQ(pFake->log.calls.size(), 1u) << e.entry;
        EXPECT_EQ(pFake->log.calls[0], e.op) << e.entry;
        EXPECT_EQ(pFake->log.pGrid, &grid) << e.entry;
        EXPECT_EQ(pFake->log.words, e.sampleWords()) << e.entry << ": a word arrived in another's place";
    }
}

#define COUNT_ROW(...) +1
#define FEATURE_ENTRIES(name, fake, member, table, ...)                                           \
    TEST(FeatureEntries, name)                                                                    \
    {                                                                                             \
        CheckEntries<fake>(&CGXGridCore::member, {__VA_ARGS__}, size_t(0 table(COUNT_ROW, _)));   \
    }

FEATURE_ENTRIES(Sort, FakeCGXGridSortImp, m_pSortImp, GX_SORT_ENTRIES,
    ENTRY(SortItems, SortItems, 2), ENTRY(SortRows, SortRows, 8), ENTRY(MoveDataRows, MoveDataRows, 4),
    ENTRY(StoreMoveDataRows, StoreMoveDataRows, 2), ENTRY(UpdateMoveDataRows, UpdateMoveDataRows, 3),
    ENTRY(GetSortKeyTexts, GetSortKeyTexts, 3), ENTRY(SortCols, SortCols, 8), ENTRY(MoveDataCols, MoveDataCols, 4),
    ENTRY(StoreMoveDataCols, StoreMoveDataCols, 2), ENTRY(UpdateMoveDataCols, UpdateMoveDataCols, 3),
    ENTRY(GetSortKeyTextsCol, GetSortKeyTextsCol, 3))

FEATURE_ENTRIES(HiddenCells, FakeCGXGridHideCellsImp, m_pHideCellsImp, GX_HIDECELLS_ENTRIES,
    ENTRY(HideRows, HideRows, 6), ENTRY(IsRowHidden, IsRowHidden, 1), ENTRY(StoreHideRow, StoreHideRow, 2),
    ENTRY(HideCols, HideCols, 6), ENTRY(IsColHidden, IsColHidden, 1), ENTRY(StoreHideCol, StoreHideCol, 2))

FEATURE_ENTRIES(ResizeToFit, FakeCGXGridResizeToFitImp, m_pResizeToFitImp, GX_RESIZETOFIT_ENTRIES,
    ENTRY(ResizeRowHeightsToFit, ResizeRowHeightsToFit, 8), ENTRY(ResizeColWidthsToFit, ResizeColWidthsToFit, 8))

FEATURE_ENTRIES(UserSelection, FakeCGXGridUserSelectRangeImp, m_pUserSelectRangeImp, GX_USERSELECT_ENTRIES,
    ENTRY(SelectCellRange, SelectRange, 3), ENTRY(MoveCurrentCellSelecting, MoveCurrentCellSelecting, 2),
    ENTRY(OnEndSelection, OnEndSelection, 3), ENTRY(SetSelectionAt, SetSelectionAt, 5),
    ENTRY(OnStartSelection, OnStartSelection, 6), ENTRY(CancelSelectRange, CancelSelectRange, 1),
    ENTRY(DeselectHeaderClick, DeselectHeaderClick, 2), ENTRY(StoreSelectRange, StoreSelectRange, 2),
    ENTRY(RedrawSelectionChange, RedrawSelectionChange, 3), ENTRY(RedrawSelectionResize, RedrawSelectionResize, 6),
    ENTRY(RedrawClearedSelection, RedrawClearedSelection, 1))

FEATURE_ENTRIES(ExcelLikeFrame, FakeCGXGridExcelLikeFrameImp, m_pExcelLikeFrameImp, GX_EXCELFRAME_ENTRIES,
    ENTRY(SetExcelFrameRange, SetExcelFrameRange, 7), ENTRY(DrawExcelFrame, DrawExcelFrame, 4),
    ENTRY(InvalidateExcelFrame, InvalidateExcelFrame, 3), ENTRY(RefreshExcelFrame, RefreshExcelFrame, 0),
    ENTRY(LockExcelFrame, LockExcelFrame, 2), ENTRY(DrawExcelFramePart, DrawExcelFramePart, 7),
    ENTRY(RedrawExcelFrameHandle, RedrawExcelFrameHandle, 0))

FEATURE_ENTRIES(ExcelLikeFill, FakeCGXGridExcelLikeFillImp, m_pExcelLikeFillImp, GX_EXCELFILL_ENTRIES,
    ENTRY(DrawExcelFillHandle, DrawExcelFillHandle, 2), ENTRY(EnableExcelFill, EnableExcelFill, 1))

FEATURE_ENTRIES(CoveredCells, FakeCGXGridCoveredCellsImp, m_pCoveredCellsImp, GX_COVERED_ENTRIES,
    ENTRY(SetCoveredRange, SetCoveredCellsRowCol, 6), ENTRY(GetCoveredRangeAt, GetCoveredCellsRowCol, 3),
    ENTRY(SaveCoveredRange, SaveCoveredCellsRowCol, 5), ENTRY(UpdateCoveredCells, UpdateCoveredCellsRowCol, 6),
    ENTRY(ExpandRangeByCoveredCells, ExpandRangeByCoveredCells, 1))

FEATURE_ENTRIES(FloatedCells, FakeCGXGridFloatCellsImp, m_pFloatCellsImp, GX_FLOAT_ENTRIES,
    ENTRY(MarkFloatCellsDirty, DelayFloatCells, 2), ENTRY(EvaluateFloatCells, EvaluateFloatCells, 4),
    ENTRY(GetFloatRangeAt, GetFloatedCellsRange, 3), ENTRY(CanFloatCell, CanFloatCellByValue, 5),
    ENTRY(UpdateFloatCellsForStyle, UpdateFloatCellsForStyle, 5), ENTRY(RedrawFloatRange, UpdateFloatedCellsRowCol, 6),
    ENTRY(ExpandRangeByFloatCells, ExpandRangeByFloatedCells, 1))

FEATURE_ENTRIES(MergedCells, FakeCGXGridMergeCellsImp, m_pMergeCellsImp, GX_MERGE_ENTRIES,
    ENTRY(MarkMergeCellsDirty, DelayMergeCells, 3), ENTRY(EvaluateMergeCells, EvaluateMergeCells, 4),
    ENTRY(GetMergeRangeAt, GetMergedCellsRange, 4), ENTRY(CanMergeCell, CanMergeCell, 5),
    ENTRY(CanMergeStyles, CanMergeStyles, 2), ENTRY(UpdateMergeCellsForStyle, UpdateMergeCellsForStyle, 6),
    ENTRY(RedrawMergeRange, UpdateMergedCellsRowCol, 6), ENTRY(ExpandRangeByMergeCells, ExpandRangeByMergedCells, 1))

FEATURE_ENTRIES(DragSelection, FakeCGXGridUserDragSelectRangeImp, m_pUserDragSelectRangeImp, GX_DRAGSELECT_ENTRIES,
    ENTRY(StartDragSelection, StartDragSelection, 2), ENTRY(DragSelectionFeedback, DragSelectionFeedback, 4),
    ENTRY(DropSelection, DropSelection, 4), ENTRY(CancelDragSelection, CancelDragSelection, 0))

FEATURE_ENTRIES(FindReplace, FakeCGXGridFindReplaceImp, m_pFindReplaceImp, GX_FINDREPLACE_ENTRIES,
    ENTRY(ShowFindReplaceDialog, ShowDialog, 1), ENTRY(FindNextText, FindNext, 3), ENTRY(SearchCells, SearchCells, 3),
    ENTRY(FindNextFromCurrentCell, FindFromCurrentCell, 1), ENTRY(ReplaceText, Replace, 4),
    ENTRY(ReplaceAllText, ReplaceAll, 3), ENTRY(OnFindReplace, OnFindReplace, 1))

FEATURE_ENTRIES(CommandFactory, FakeCGXCommandFactory, m_pCommandFactory, GX_COMMAND_ENTRIES,
    ENTRY(EnableCellChangeRecording, SetDataUndoMode, 1), ENTRY(GetRecordedCellChanges, TakeDataUndoInfo, 0),
    ENTRY(ApplyRecordedCellChanges, ApplyDataUndoInfo, 3), ENTRY(DiscardRecordedCellChanges, DiscardDataUndoInfo, 0),
    ENTRY(AddCommand, AddCommand, 2), ENTRY(RemoveLastCommand, DiscardLastCommand, 1), ENTRY(Undo, Undo, 0),
    ENTRY(Redo, Redo, 0), ENTRY(BeginUndoBlock, BeginTransaction, 1), ENTRY(CommitUndoBlock, CommitTransaction, 0),
    ENTRY(RollbackUndoBlock, Rollback, 0), ENTRY(RestoreCurrentCell, RestoreCurrentCell, 3))

FEATURE_ENTRIES(CutAndPaste, FakeCGXGridCutPasteImp, m_pCutPasteImp, GX_CUTPASTE_ENTRIES,
    ENTRY(CanCopy, CanCopy, 0), ENTRY(Copy, Copy, 0), ENTRY(CopyCellsDirect, CopyCellsDirect, 1),
    ENTRY(CopyTextToClipboard, CopyTextToClipboard, 1), ENTRY(CopyStylesToClipboard, CopyStylesToClipboard, 2),
    ENTRY(CanCut, CanCut, 0), ENTRY(Cut, Cut, 0), ENTRY(CutCells, CutCells, 2), ENTRY(ClearCutMark, ClearCutMark, 0),
    ENTRY(CanPasteCells, CanPaste, 0), ENTRY(CanPaste, CanPasteFormats, 0), ENTRY(Paste, Paste, 0),
    ENTRY(PasteCellsDirect, PasteCellsDirect, 1), ENTRY(PasteFromClipboard, PasteFromClipboard, 1),
    ENTRY(ConfirmPasteSize, ConfirmPasteSize, 0), ENTRY(PasteTextFromBuffer, PasteTextFromBuffer, 1),
    ENTRY(PasteCellsFromArchive, PasteCellsFromArchive, 1), ENTRY(EndPaste, EndPaste, 0))

FEATURE_ENTRIES(TextExchange, FakeCGXGridTextDataExchangeImp, m_pTextDataExchangeImp, GX_TEXTEXCHANGE_ENTRIES,
    ENTRY(WriteTextToFile, WriteTextToFile, 2), ENTRY(CopyTextToFile, CopyTextToFile, 3),
    ENTRY(PasteTextRowCol, PasteTextRowCol, 5), ENTRY(ReadTextFromFile, ReadTextFromFile, 4),
    ENTRY(StoreCellText, StoreCellText, 5), ENTRY(CalcTextDimension, CalcTextDimension, 4))

FEATURE_ENTRIES(StyleExchange, FakeCGXGridStyleDataExchangeImp, m_pStyleDataExchangeImp, GX_STYLEEXCHANGE_ENTRIES,
    ENTRY(WriteStylesToArchive, WriteStyles, 3), ENTRY(GetClipboardStyleRowCol, GetClipboardStyle, 4),
    ENTRY(ReadStylesFromArchive, ReadStylesFromArchive, 4), ENTRY(ReadStylesFromFile, ReadStylesFromFile, 3))

FEATURE_ENTRIES(ClearCells, FakeCGXGridClearCellsImp, m_pClearCellsImp, GX_CLEARCELLS_ENTRIES,
    ENTRY(CanClear, CanClear, 0), ENTRY(Clear, Clear, 1), ENTRY(ClearCells, ClearCells, 2))

FEATURE_ENTRIES(DirectCopyMove, FakeCGXGridDirectCopyMoveCellsImp, m_pDirectCopyMoveImp, GX_DIRECTCOPYMOVE_ENTRIES,
    ENTRY(CopyCells, CopyCells, 9), ENTRY(CopyCellsData, CopyCellsData, 8), ENTRY(MoveCells, MoveCells, 11),
    ENTRY(MoveCellsData, MoveCellsData, 11))

FEATURE_ENTRIES(FreezeMenu, FakeCGXGridFreezeMenuHelperImp, m_pFreezeMenuHelperImp, GX_FREEZEMENU_ENTRIES,
    ENTRY(FreezeCols, FreezeCols, 0), ENTRY(CanFreezeCols, CanFreezeCols, 0), ENTRY(UnfreezeCols, UnfreezeCols, 0),
    ENTRY(CanUnfreezeCols, CanUnfreezeCols, 0), ENTRY(FreezeRows, FreezeRows, 0),
    ENTRY(CanFreezeRows, CanFreezeRows, 0), ENTRY(UnfreezeRows, UnfreezeRows, 0),
    ENTRY(CanUnfreezeRows, CanUnfreezeRows, 0))

FEATURE_ENTRIES(Printing, FakeCGXGridPrintImp, m_pPrintImp, GX_PRINT_ENTRIES,
    ENTRY(OnGridBeginPrinting, OnBeginPrinting, 2), ENTRY(OnGridPrint, OnPrint, 2),
    ENTRY(OnGridEndPrinting, OnEndPrinting, 2))

// The three slots no installer fills: their entries still reach whatever a derived grid puts there.
FEATURE_ENTRIES(ExtensionSlotA, FakeCGXGridExtensionAImp, m_pExtensionAImp, GX_EXTENSION_A_ENTRIES,
    ENTRY(ExtensionA1, ExtensionA1, 5), ENTRY(ExtensionA2, ExtensionA2, 2), ENTRY(ExtensionA3, ExtensionA3, 3))

FEATURE_ENTRIES(ExtensionSlotB, FakeCGXGridExtensionBImp, m_pExtensionBImp, GX_EXTENSION_B_ENTRIES,
    ENTRY(ExtensionB1, ExtensionB1, 3), ENTRY(ExtensionB2, ExtensionB2, 1), ENTRY(ExtensionB3, ExtensionB3, 3),
    ENTRY(ExtensionB4, ExtensionB4, 4), ENTRY(ExtensionB5, ExtensionB5, 4), ENTRY(ExtensionB6, ExtensionB6, 0),
    ENTRY(ExtensionB7, ExtensionB7, 4), ENTRY(ExtensionB8, ExtensionB8, 5), ENTRY(ExtensionB9, ExtensionB9, 3),
    ENTRY(ExtensionB10, ExtensionB10, 4))

FEATURE_ENTRIES(ExtensionSlotC, FakeCGXGridExtensionCImp, m_pExtensionCImp, GX_EXTENSION_C_ENTRIES,
    ENTRY(ExtensionC1, ExtensionC1, 2), ENTRY(ExtensionC2, ExtensionC2, 4))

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

// The names of a parenthesised list's items: the last word of each declaration ("CDC * pDC" is pDC).
std::vector<std::string> ItemNames(std::string list)
{
    std::vector<std::string> names;
    list = list.substr(1, list.size() - 2);
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        std::string item = list.substr(start, end - start);
        size_t last = item.find_last_not_of(' ');
        size_t first = last;
        while (first != std::string::npos && first > 0 && (std::isalnum((unsigned char)item[first - 1]) || item[first - 1] == '_'))
            first--;
        if (last != std::string::npos)
            names.push_back(item.substr(first, last - first + 1));
        start = end + 1;
    }
    return names;
}

// Every table row hands its entry's words on in the order the feature's operation declares them:
// a row that passes two words of one type in each other's place fails here (no fake could tell,
// its operation being declared from the same row).
TEST(FeatureEntries, EveryTableRowHandsOnItsWordsInTheirOrder)
{
    struct Row {
        const char* entry;
        const char* params;
        const char* args;
    };
#define ROW_TEXT(member, ret, entry, op, params, args) Row{#entry, #params, #args},
#define TABLE_ROWS(table, cls, member) table(ROW_TEXT, member)
    const Row rows[] = {GX_FEATURE_TABLES(TABLE_ROWS)};
#undef TABLE_ROWS
#undef ROW_TEXT
    EXPECT_GT(sizeof(rows) / sizeof(rows[0]), 100u);
    for (const Row& r : rows)
        EXPECT_EQ(ItemNames(r.args), ItemNames(r.params)) << r.entry;
}

// The command factory's entry between DiscardRecordedCellChanges and AddCommand runs a command on
// the grid it is given: its three words arrive in their places.
TEST(FeatureEntries, ExecuteCommandHandsOnItsThreeWords)
{
    CGXGridCore grid;
    grid.m_pCommandFactory = nullptr;
    CGXCommand* pCmd = Sample<CGXCommand*>::Get(0);
    CGXGridCore* pOn = Sample<CGXGridCore*>::Get(1);
    static_assert(Words(&CGXGridCore::ExecuteCommand) == 3, "three words after the grid");
    EXPECT_FALSE(grid.ExecuteCommand(pCmd, pOn, 3));
    FakeCGXCommandFactory* pFactory = new FakeCGXCommandFactory;
    grid.m_pCommandFactory = pFactory;
    grid.AddFeature(pFactory);
    EXPECT_TRUE(grid.ExecuteCommand(pCmd, pOn, 3));
    EXPECT_EQ(pFactory->log.calls, std::vector<std::string>{"ExecuteCommand"});
    EXPECT_EQ(pFactory->log.words, FakeArgTexts(pCmd, pOn, 3));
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
    CGXSortInfoArray& keys = Sample<CGXSortInfoArray&>::Get(0);
    EXPECT_TRUE(caller.SortRowsOnGrid(&target, keys, 7));
    EXPECT_EQ(pSort->log.calls, std::vector<std::string>{"SortRows"});
    EXPECT_EQ(pSort->log.pGrid, &target);
    EXPECT_EQ(pSort->log.words, FakeArgTexts(CGXRange().SetTable(), keys, 7u));
    EXPECT_FALSE(caller.SortRowsOnGrid(&caller, keys, 0));
    EXPECT_FALSE(caller.SortRowsOnGrid(nullptr, keys, 0));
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
#undef ENTRY
#undef COUNT_ROW
#undef FEATURE_ENTRIES
