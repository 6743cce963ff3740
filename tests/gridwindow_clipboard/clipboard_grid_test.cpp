// The clipboard, clear, direct copy and move and find-and-replace features on a window-less grid:
// the text a block writes, a paste and its undo, styles between two grids, moves and their undo,
// and that no failure leaves an undo block open or the grid locked.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>

#include "ClipboardGrid.h"
#include "CGXData.h"
#include "GXClipboardStyles.h"
#include "GXClipboardSupport.h"
#include "PendingCutCases.h"

namespace clipboard_grid_test {

namespace {

CString CopyText(ClipboardGrid& g, const CGXRange& range)
{
    CGXRangeList list;
    list.AddTail(new CGXRange(range));
    CString s;
    g.m_pTextDataExchangeImp->WriteText(&g, s, list, NULL);
    return s;
}

BOOL PasteText(ClipboardGrid& g, const std::string& text, ROWCOL r, ROWCOL c)
{
    return g.m_pTextDataExchangeImp->PasteText(&g, text.data(), text.size(), CGXRange(r, c));
}

// A copy onto more cells than an undo record is read for asks first, as any copy too large to
// record. "Cancel" copies nothing and keeps the history; going on copies without a record and drops
// the older history, whose commands would otherwise undo onto cells the copy changed unrecorded.
class AnsweringFactory : public CGXCommandFactory {
public:
    explicit AnsweringFactory(BOOL bAnswer) : bAnswer(bAnswer) {}
    BOOL AskContinueWithoutUndo(CGXGridCore*) override
    {
        nAsked++;
        return bAnswer;
    }
    BOOL bAnswer;
    int nAsked = 0;
};

TEST(ClipboardGrid, ACopyAboveTheUndoRecordsCellsAsksFirst)
{
    for (const BOOL bGoOn : {FALSE, TRUE}) {
        SCOPED_TRACE(bGoOn ? "go on" : "cancel");
        ClipboardGrid g;
        auto* pFactory = new AnsweringFactory(bGoOn);
        g.m_pCommandFactory = pFactory; // the installed factory stays listed and is deleted with the grid
        g.AddFeature(pFactory);
        g.GetData()->SetRowCount(5000);
        g.GetData()->SetColCount(5000);
        g.Value(1, 1, "a");
        g.Value(4099, 4099, "kept"); // outside the destination
        ASSERT_TRUE(g.SetValueRange(CGXRange(2, 2), "older")); // recorded
        ASSERT_EQ(g.UndoCount(), 1);
        EXPECT_EQ(g.CopyCells(CGXRange(1, 1, 4097, 4097), 2, 2, GX_INVALIDATE), bGoOn);
        EXPECT_EQ(pFactory->nAsked, 1);
        EXPECT_EQ(g.At(2, 2), bGoOn ? "a" : "older");
        EXPECT_EQ(g.At(4099, 4099), "kept");
        EXPECT_EQ(g.OpenBlocks(), 0);
        EXPECT_EQ(g.UndoCount(), bGoOn ? 0 : 1);
        // Undo takes back only what was recorded.
        EXPECT_EQ(g.Undo(), !bGoOn);
        EXPECT_EQ(g.At(2, 2), bGoOn ? "a" : "");
    }
}

TEST(ClipboardGrid, CopiedTextHasTabsBetweenCellsAndABreakAfterABlock)
{
    ClipboardGrid g;
    g.Value(1, 1, "one");
    g.Value(1, 2, "two");
    g.Value(2, 1, "three\r\nlines");
    EXPECT_EQ(std::string(CopyText(g, CGXRange(1, 1))), "one"); // a single cell: no break
    EXPECT_EQ(std::string(CopyText(g, CGXRange(1, 1, 1, 2))), "one\ttwo\r\n");
    EXPECT_EQ(std::string(CopyText(g, CGXRange(1, 1, 2, 2))), "one\ttwo\r\nthree lines\t\r\n");
    EXPECT_EQ(g.CopiedRowCount, 2u);
    EXPECT_EQ(g.CopiedColCount, 2u);
    // Separate areas are packed side by side.
    g.Value(1, 4, "four");
    CGXRangeList list;
    list.AddTail(new CGXRange(1, 1));
    list.AddTail(new CGXRange(1, 4));
    CString s;
    g.m_pTextDataExchangeImp->WriteText(&g, s, list, NULL);
    EXPECT_EQ(std::string(s), "one\tfour\r\n");
}

TEST(ClipboardGrid, EscapedTextComesBackIntoOneCellExactly)
{
    ClipboardGrid g;
    g.ClipboardFlags |= CGXGridCore::ClipEscapeControlChars;
    g.Value(1, 1, "tab\there");
    g.Value(1, 2, "path C:\\new");
    g.Value(1, 3, "two\r\nlines");
    const CString s = CopyText(g, CGXRange(1, 1, 1, 3));
    ASSERT_TRUE(PasteText(g, std::string(s), 3, 1));
    EXPECT_EQ(g.At(3, 1), "tab\there");
    EXPECT_EQ(g.At(3, 2), "path C:\\new"); // not "path C:" and a line break
    EXPECT_EQ(g.At(3, 3), "two\r\nlines");
    EXPECT_EQ(g.At(3, 4), "");            // nothing spread into the neighbours
    EXPECT_EQ(g.At(4, 1), "");
}

TEST(ClipboardGrid, PasteFillsCellsGrowsRowsAndIsOneUndoStep)
{
    ClipboardGrid g;
    g.Value(9, 1, "old");
    const std::string before = g.Picture();
    ASSERT_TRUE(PasteText(g, "a\tb\r\nc\t\r\nd\te\r\n", 9, 1));
    EXPECT_EQ(g.GetRowCount(), 11u); // two rows added
    EXPECT_EQ(g.At(9, 1), "a");
    EXPECT_EQ(g.At(9, 2), "b");
    EXPECT_EQ(g.At(10, 1), "c");
    EXPECT_EQ(g.At(11, 2), "e");
    EXPECT_EQ(g.UndoCount(), 1);
    EXPECT_EQ(g.OpenBlocks(), 0);
    EXPECT_EQ(g.Lock(), 0);
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(g.At(9, 1), "old");
    EXPECT_EQ(g.At(10, 1), "");

    // Without new columns the extra fields of each line are dropped and the rest kept.
    ClipboardGrid h;
    h.ClipboardFlags |= CGXGridCore::ClipNoNewCols;
    ASSERT_TRUE(PasteText(h, "x\ty\tz\r\nu\tv\tw\r\n", 1, 9));
    EXPECT_EQ(h.GetColCount(), 10u);
    EXPECT_EQ(h.At(1, 9), "x");
    EXPECT_EQ(h.At(1, 10), "y");
    EXPECT_EQ(h.At(2, 10), "v");
    (void)before;
}

// A text pasted into a number cell is read as typing into it reads it: as its format shows
// numbers; so is it in a cell of such a format that holds a text. What does not read so stays a text.
TEST(ClipboardGrid, APastedTextIsReadAsTypingReadsIt)
{
    struct Case {
        const char* what;
        unsigned nFormat;
        bool bNumberCell;
        const char* pasted;
        const char* stored;
        unsigned nType;
    };
    const Case cases[] = {
        {"Dollars", 4, true, "$1,234.50", "1234.5", 1},
        {"Dollars, negative", 4, true, "($20.00)", "-20", 1},
        {"Comma", 5, true, "1,234.50", "1234.5", 1},
        {"day.month.year", 16, true, "02.01.2024", "45293", 1},
        {"Percent", 14, true, "12.5%", "0.125", 1},
        {"no number in a number cell", 4, true, "abc", "abc", 0},
        {"a text cell of the format", 4, false, "$1,234.50", "1234.5", 1},
        {"no number in a text cell of the format", 4, false, "abc", "abc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipboardGrid g;
        CGXStyle cell;
        cell.SetValueText(c.bNumberCell ? "7" : "seven");
        cell.SetValueType(c.bNumberCell ? 1 : 0);
        cell.SetFormat(c.nFormat).SetPlaces(2);
        g.StoreCell(2, 2, cell);
        ASSERT_TRUE(PasteText(g, c.pasted, 2, 2));
        CGXStyle back;
        ASSERT_TRUE(g.GetStoredStyleRowCol(2, 2, back, gxCopy, 0));
        EXPECT_EQ(std::string(back.GetValue()), c.stored);
        EXPECT_EQ(back.GetValueType(), c.nType);
    }
}

// Blank lines at the end of a pasted block store nothing: the cells below keep their values.
TEST(ClipboardGrid, BlankLinesAtTheEndOfAPasteStoreNothing)
{
    ClipboardGrid g;
    g.Value(3, 1, "below");
    g.Value(4, 1, "further");
    ASSERT_TRUE(PasteText(g, "a\tb\r\nc\td\r\n\r\n\r\n", 1, 1));
    EXPECT_EQ(g.Picture(), "1,1=a 1,2=b 2,1=c 2,2=d 3,1=below 4,1=further ");
    ASSERT_TRUE(PasteText(g, "x\r\n\r\ny\r\n\r\n", 5, 1)); // a blank line inside stays one
    EXPECT_EQ(g.At(5, 1), "x");
    EXPECT_EQ(g.At(7, 1), "y");
}

TEST(ClipboardGrid, StylesTravelFromOneGridToAnother)
{
    ClipboardGrid a, b;
    a.Value(2, 2, "v22");
    a.Value(3, 3, "v33");
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CGXRangeList list;
        list.AddTail(new CGXRange(2, 2, 3, 3));
        ASSERT_TRUE(a.WriteStylesToArchive(ar, list, FALSE));
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    ASSERT_TRUE(b.m_pStyleDataExchangeImp->ReadStyles(&b, ar, CGXRange(5, 5), TRUE));
    EXPECT_EQ(b.Picture(), "5,5=v22 6,6=v33 ");
    EXPECT_EQ(b.UndoCount(), 1);
    EXPECT_EQ(b.OpenBlocks(), 0);
    EXPECT_EQ(b.Lock(), 0);
    ASSERT_TRUE(b.Undo());
    EXPECT_EQ(b.Picture(), "");
}

// The styles a copy writes are the grid's answer for each cell (GetClipboardStyleRowCol): a
// derived grid may hand out other styles or leave cells out.
class ClipboardStyleGrid : public ClipboardGrid {
public:
    BOOL GetClipboardStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle& style, BOOL bComposed) override
    {
        if (nRow == nLeftOutRow)
            return FALSE;
        if (!ClipboardGrid::GetClipboardStyleRowCol(nRow, nCol, style, bComposed))
            return FALSE;
        if (pszReplacement)
            style.SetValue(pszReplacement);
        return TRUE;
    }
    ROWCOL nLeftOutRow = 0;
    const char* pszReplacement = nullptr;
};

TEST(ClipboardGrid, TheStylesACopyWritesAreTheGridsAnswer)
{
    struct Case {
        const char* what;
        ROWCOL nLeftOutRow;
        const char* pszReplacement;
        const char* picture; // of the grid the block was read into
    };
    const Case cases[] = {
        {"the cells' own styles", 0, nullptr, "5,5=v22 6,6=v33 "},
        {"the grid gives other values", 0, "given", "5,5=given 6,6=given "},
        {"the grid leaves a row out", 3, nullptr, "5,5=v22 "},
    };
    for (const Case& c : cases) {
        ClipboardStyleGrid a;
        ClipboardGrid b;
        a.Value(2, 2, "v22");
        a.Value(3, 3, "v33");
        a.nLeftOutRow = c.nLeftOutRow;
        a.pszReplacement = c.pszReplacement;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            CGXRangeList list;
            list.AddTail(new CGXRange(2, 2, 3, 3));
            ASSERT_TRUE(a.WriteStylesToArchive(ar, list, FALSE)) << c.what;
            ar.Close();
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        ASSERT_TRUE(b.m_pStyleDataExchangeImp->ReadStyles(&b, ar, CGXRange(5, 5), TRUE)) << c.what;
        EXPECT_EQ(b.Picture(), c.picture) << c.what;
    }
}

// A data object whose cell moves fail.
class RefusingData : public CGXData {
public:
    BOOL MoveCells(CGXRange, DWORD, DWORD, CGXDataUndoMoveCellsInfo*&, BOOL, int) override { return FALSE; }
};

TEST(ClipboardGrid, MoveAnswersWhatTheDataDidAndUndoRestoresBoth)
{
    ClipboardGrid g;
    g.Value(1, 1, "a");
    g.Value(1, 2, "b");
    g.Value(3, 3, "overwritten");
    const std::string before = g.Picture();
    CObject* pInfo = nullptr;
    ASSERT_TRUE(g.MoveCells(CGXRange(1, 1, 1, 2), 3, 2, pInfo, GX_INVALIDATE, gxDo));
    EXPECT_EQ(g.Picture(), "3,2=a 3,3=b ");
    EXPECT_EQ(g.UndoCount(), 1);
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(g.Picture(), before);

    // The data object refused: FALSE, and nothing recorded.
    ClipboardGrid h;
    h.GetParam()->SetData(new RefusingData);
    h.GetData()->SetRowCount(10);
    h.GetData()->SetColCount(10);
    CObject* pNone = nullptr;
    EXPECT_FALSE(h.MoveCells(CGXRange(1, 1), 2, 2, pNone, GX_INVALIDATE, gxDo));
    EXPECT_EQ(h.UndoCount(), 0);
    EXPECT_EQ(pNone, nullptr);
}

// A data object whose cell moves run out of memory when told to (the class layer's exception or
// the language's), leaving its cells as they were.
class ExhaustedData : public CGXData {
public:
    BOOL MoveCells(CGXRange rg, DWORD nRow, DWORD nCol, CGXDataUndoMoveCellsInfo*& pInfo, BOOL bCreate, int nMode) override
    {
        if (nFailure == 1)
            AfxThrowMemoryException();
        if (nFailure == 2)
            throw std::bad_alloc();
        return CGXData::MoveCells(rg, nRow, nCol, pInfo, bCreate, nMode);
    }
    int nFailure = 0;
};

TEST(ClipboardGrid, AMoveThatRunsOutOfMemoryLeavesTheCellsAndTheUndoRecordAsTheyWere)
{
    for (int nFailure : {1, 2}) {
        SCOPED_TRACE(nFailure);
        ClipboardGrid g;
        ExhaustedData* pData = new ExhaustedData;
        g.GetParam()->SetData(pData);
        g.GetData()->SetRowCount(10);
        g.GetData()->SetColCount(10);
        g.Value(1, 1, "a");
        g.Value(3, 3, "overwritten");
        const std::string before = g.Picture();
        CObject* pInfo = nullptr;
        ASSERT_TRUE(g.MoveCells(CGXRange(1, 1, 1, 2), 3, 2, pInfo, GX_INVALIDATE, gxDo));
        const std::string moved = g.Picture();
        ASSERT_EQ(g.UndoCount(), 1);

        // Undo fails for want of memory: nothing changes and the move stays undoable.
        pData->nFailure = nFailure;
        BOOL bUndone = TRUE;
        EXPECT_NO_THROW(bUndone = g.Undo());
        EXPECT_FALSE(bUndone);
        EXPECT_EQ(g.Picture(), moved);
        EXPECT_EQ(g.UndoCount(), 1);
        EXPECT_EQ(g.OpenBlocks(), 0);
        pData->nFailure = 0;
        ASSERT_TRUE(g.Undo());
        EXPECT_EQ(g.Picture(), before) << "the overwritten cell came back";

        // A move that fails so answers FALSE and records nothing.
        pData->nFailure = nFailure;
        CObject* pNone = nullptr;
        BOOL bMoved = TRUE;
        EXPECT_NO_THROW(bMoved = g.MoveCells(CGXRange(1, 1), 5, 5, pNone, GX_INVALIDATE, gxDo));
        EXPECT_FALSE(bMoved);
        EXPECT_EQ(pNone, nullptr);
        EXPECT_EQ(g.Picture(), before);
        EXPECT_EQ(g.Lock(), 0);
    }
}

TEST(ClipboardGrid, CopyCellsOverlappingDownwardsTakesTheSourceAsItWasAndUndoes)
{
    ClipboardGrid g;
    g.Value(1, 1, "r1");
    g.Value(2, 1, "r2");
    g.Value(3, 1, "r3");
    const std::string before = g.Picture();
    ASSERT_TRUE(g.CopyCells(CGXRange(1, 1, 3, 1), 2, 1, GX_INVALIDATE));
    EXPECT_EQ(g.Picture(), "1,1=r1 2,1=r1 3,1=r2 4,1=r3 ");
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(g.Picture(), before);
    g.GetParam()->m_nLockReadOnly = 1;
    g.SetReadOnly(TRUE);
    EXPECT_FALSE(g.CopyCells(CGXRange(1, 1), 5, 5, GX_INVALIDATE));
    EXPECT_EQ(g.Picture(), before);
}

TEST(ClipboardGrid, ADirectCutMovesOnPasteAndACopyInBetweenCancelsIt)
{
    ClipboardGrid g;
    g.GetParam()->m_nDirectCopyMode = 2; // direct cut
    g.Value(1, 1, "cut me");
    g.SetCurrentCell(1, 1);
    ASSERT_TRUE(g.Cut());
    EXPECT_EQ(g.At(1, 1), "cut me"); // still there until the paste
    EXPECT_TRUE(g.GetParam()->CutPending);
    g.SetCurrentCell(4, 4);
    ASSERT_TRUE(g.Paste());
    EXPECT_EQ(g.Picture(), "4,4=cut me ");
    EXPECT_FALSE(g.GetParam()->CutPending);
    EXPECT_EQ(g.OpenBlocks(), 0);
    EXPECT_EQ(g.Lock(), 0);
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(g.Picture(), "1,1=cut me ");

    g.SetCurrentCell(1, 1);
    ASSERT_TRUE(g.Cut());
    g.Copy();
    EXPECT_FALSE(g.GetParam()->CutPending);
}

// The cut cells are what the paste moves after rows or columns were inserted, removed, moved or
// sorted; a change that takes them or splits them drops the cut (cases in PendingCutCases.h).
TEST(ClipboardGrid, APendingDirectCutFollowsItsCellsThroughRowAndColumnChanges)
{
    pending_cut::RunCases<ClipboardGrid>(
        [] {
            auto g = std::make_unique<ClipboardGrid>();
            g->InstallMoveRowsCols();
            g->InstallSort();
            g->GetParam()->m_nDirectCopyMode = 2; // direct cut
            return g;
        },
        [](ClipboardGrid& g, ROWCOL r, ROWCOL c, const char* text) { g.Value(r, c, text); });
}

// A derived grid has the last word on whether a paste may happen (CanPasteCells) and whether its
// read-only state is locked (IsLockReadOnly): the paste, the direct copy and the move ask the grid,
// not the feature or the parameter object behind it.
class DecidingGrid : public ClipboardGrid {
public:
    BOOL CanPasteCells() override
    {
        nPasteAsked++;
        return bPasteAllowed && ClipboardGrid::CanPasteCells();
    }
    BOOL IsLockReadOnly() override { return bLocked; }
    BOOL bPasteAllowed = TRUE;
    BOOL bLocked = FALSE;
    int nPasteAsked = 0;
};

TEST(ClipboardGrid, TheGridsOwnAnswersDecidePasteCopyAndMove)
{
    enum Action { kCutPaste, kCopyCells, kMoveCells };
    struct Case {
        const char* what;
        Action action;
        BOOL bPasteAllowed, bReadOnly, bParamLock, bLocked;
        BOOL bResult;
        const char* picture;
    };
    const Case cases[] = {
        {"paste allowed", kCutPaste, TRUE, FALSE, 0, FALSE, TRUE, "4,4=x "},
        {"paste refused by the grid", kCutPaste, FALSE, FALSE, 0, FALSE, FALSE, "1,1=x "},
        {"copy, grid locks without the parameter object", kCopyCells, TRUE, TRUE, 0, TRUE, FALSE, "1,1=x "},
        {"copy, parameter object locks, grid does not", kCopyCells, TRUE, TRUE, 1, FALSE, TRUE, "1,1=x 4,4=x "},
        {"move, grid locks", kMoveCells, TRUE, TRUE, 0, TRUE, FALSE, "1,1=x "},
        {"move, grid does not lock", kMoveCells, TRUE, TRUE, 1, FALSE, TRUE, "4,4=x "},
    };
    for (const Case& c : cases) {
        DecidingGrid g;
        g.Value(1, 1, "x");
        g.bPasteAllowed = c.bPasteAllowed;
        BOOL bResult = FALSE;
        if (c.action == kCutPaste) {
            g.GetParam()->m_nDirectCopyMode = 2; // direct cut
            g.SetCurrentCell(1, 1);
            ASSERT_TRUE(g.Cut()) << c.what;
            g.SetCurrentCell(4, 4);
            bResult = g.Paste();
            EXPECT_EQ(g.nPasteAsked, 1) << c.what;
        } else {
            g.SetReadOnly(c.bReadOnly);
            g.GetParam()->m_nLockReadOnly = c.bParamLock;
            g.bLocked = c.bLocked;
            CObject* pInfo = nullptr;
            bResult = c.action == kCopyCells ? g.CopyCells(CGXRange(1, 1), 4, 4, GX_INVALIDATE)
                                             : g.MoveCells(CGXRange(1, 1), 4, 4, pInfo, GX_INVALIDATE, gxDo);
            delete pInfo;
        }
        EXPECT_EQ(bResult, c.bResult) << c.what;
        EXPECT_EQ(g.Picture(), c.picture) << c.what;
        EXPECT_EQ(g.OpenBlocks(), 0) << c.what;
    }
}

// Clearing that fails half-way with an exception (the copy before it succeeds, as it would with
// a clipboard).
class ThrowingClearGrid : public ClipboardGrid {
public:
    BOOL CopyCellsDirect(const CGXRangeList&) override { return TRUE; }
    BOOL ClearCells(const CGXRangeList&, BOOL) override
    {
        AfxThrowMemoryException();
        return FALSE;
    }
};

TEST(ClipboardGrid, AnExceptionInsideACutLeavesNoBlockOpenAndTheGridUnlocked)
{
    ThrowingClearGrid g;
    g.Value(1, 1, "x");
    CGXRangeList list;
    list.AddTail(new CGXRange(1, 1));
    try {
        g.CutCells(list, FALSE);
        ADD_FAILURE() << "the exception was swallowed";
    } catch (CMemoryException* e) {
        e->Delete();
    }
    EXPECT_EQ(g.OpenBlocks(), 0);
    EXPECT_EQ(g.Lock(), 0);
    EXPECT_EQ(g.At(1, 1), "x");
}

// With a header flag the block starts at row or column 0: the header's text comes first, the
// styles block carries every stored style, and pasting it back leaves the cells as they were.
// Whole rows, columns and the table reach column or row 0 too.
TEST(ClipboardGrid, HeadersComeWithTheCopyAndItsPasteKeepsTheCells)
{
    ClipboardGrid g;
    g.Value(1, 2, "b1");
    g.Value(2, 2, "b2");
    g.ClipboardFlags |= CGXGridCore::ClipIncludeRowHeaders; // a column starts at row 0
    CGXRangeList list;
    list.AddTail(new CGXRange(CGXRange().SetCols(2)));
    GXPrepareClipboardRanges(&g, list);
    CString text;
    ASSERT_TRUE(g.m_pTextDataExchangeImp->WriteText(&g, text, list, NULL));
    EXPECT_EQ(std::string(text), "B\r\nb1\r\nb2\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");

    const std::string before = g.Picture();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ASSERT_TRUE(g.WriteStylesToArchive(ar, list, FALSE));
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    ASSERT_TRUE(g.m_pStyleDataExchangeImp->ReadStyles(&g, ar, CGXRange(0, 2), TRUE));
    EXPECT_EQ(g.Picture(), before);

    struct Case {
        const char* name;
        CGXRange range;
        const char* text;
    };
    const Case cases[] = {
        {"a row", CGXRange().SetRows(1), "1\t\tb1\t\t\t\t\t\t\t\t\r\n"},
        {"a column", CGXRange().SetCols(2), "B\r\nb1\r\nb2\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemFile out;
        g.WriteTextToFile(out, c.range);
        const ULONGLONG n = out.GetLength();
        BYTE* p = out.Detach();
        std::string written(reinterpret_cast<char*>(p), (size_t)n);
        free(p);
        EXPECT_EQ(written, std::string(c.text));
    }
    // The table starts at the corner cell, which has no text; the first row holds the letters.
    CMemFile table;
    g.WriteTextToFile(table, CGXRange().SetTable());
    EXPECT_GT(table.GetLength(), 0u);
}

// Several separate runs pasted directly: a target that overlaps a later run gets the run as it
// was before the paste, for a copy and for a move, and the paste undoes as one step.
TEST(ClipboardGrid, ADirectPasteOfSeveralRunsReadsEverySourceBeforeWriting)
{
    for (int bMove = 0; bMove < 2; bMove++) {
        SCOPED_TRACE(bMove ? "move" : "copy");
        ClipboardGrid g;
        g.GetParam()->m_nDirectCopyMode = bMove ? 2 : 1;
        g.GetParam()->DirectPasteMode = 2;
        for (ROWCOL r : {2u, 3u, 6u, 7u})
            g.Value(r, 1, ("r" + std::to_string(r)).c_str());
        const std::string before = g.Picture();
        g.GetParam()->ClipboardRanges.AddTail(new CGXRange(2, 1, 3, 1));
        g.GetParam()->ClipboardRanges.AddTail(new CGXRange(6, 1, 7, 1));
        g.GetParam()->CutPending = (WORD)bMove;
        ASSERT_TRUE(g.m_pCutPasteImp->PasteCellsDirect(&g, CGXRange(6, 1)));
        EXPECT_EQ(g.Picture(), bMove ? "6,1=r2 7,1=r3 8,1=r6 9,1=r7 "
                                     : "2,1=r2 3,1=r3 6,1=r2 7,1=r3 8,1=r6 9,1=r7 ");
        EXPECT_EQ(g.UndoCount(), 1);
        ASSERT_TRUE(g.Undo());
        EXPECT_EQ(g.Picture(), before);
    }
    // Runs that move up and runs that move down in one paste.
    ClipboardGrid g;
    g.GetParam()->m_nDirectCopyMode = 1;
    g.GetParam()->DirectPasteMode = 2;
    for (ROWCOL r : {1u, 2u, 9u, 10u})
        g.Value(r, 1, ("r" + std::to_string(r)).c_str());
    g.GetParam()->ClipboardRanges.AddTail(new CGXRange(1, 1, 2, 1));
    g.GetParam()->ClipboardRanges.AddTail(new CGXRange(9, 1, 10, 1));
    ASSERT_TRUE(g.m_pCutPasteImp->PasteCellsDirect(&g, CGXRange(2, 1)));
    EXPECT_EQ(g.Picture(), "1,1=r1 2,1=r1 3,1=r2 4,1=r9 5,1=r10 9,1=r9 10,1=r10 ");
}

// A store that throws part way through a clear: the cells cleared before it come back, no block
// stays open and the data object's hook is no longer held off.
class ThrowingStoreGrid : public ClipboardGrid {
public:
    BOOL SetControlTextRowCol(ROWCOL nRow, ROWCOL nCol, const CString& s, UINT flags, const CGXStyle* pStyle) override
    {
        if (nRow == 2)
            AfxThrowMemoryException();
        return ClipboardGrid::SetControlTextRowCol(nRow, nCol, s, flags, pStyle);
    }
};

TEST(ClipboardGrid, AnExceptionInsideAClearLeavesTheCellsAndTheHookAsTheyWere)
{
    ThrowingStoreGrid g;
    g.Value(1, 1, "a");
    g.Value(2, 2, "b");
    CGXRangeList list;
    list.AddTail(new CGXRange(1, 1, 3, 3));
    try {
        g.ClearCells(list, FALSE);
        ADD_FAILURE() << "the exception was swallowed";
    } catch (CMemoryException* e) {
        e->Delete();
    }
    EXPECT_FALSE(g.DataHookSuppressed);
    EXPECT_EQ(g.OpenBlocks(), 0);
    EXPECT_EQ(g.Lock(), 0);
    EXPECT_EQ(g.Picture(), "1,1=a 2,2=b ");
}

TEST(ClipboardGrid, ClearLeavesEmptyCellsAloneAndIsOneStep)
{
    ClipboardGrid g;
    g.Value(1, 1, "a");
    g.Value(2, 2, "b");
    CGXRangeList list;
    list.AddTail(new CGXRange(1, 1, 3, 3));
    ASSERT_TRUE(g.ClearCells(list, FALSE));
    EXPECT_EQ(g.Picture(), "1,1= 2,2= ");
    EXPECT_EQ(g.UndoCount(), 1);
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(g.Picture(), "1,1=a 2,2=b ");
}

// Read-only cells are left as they are by a user's clear or cut and by a direct paste; the rest
// of a clear goes on, and an action that could change nothing answers FALSE. Column B holds 100..600
// in rows 1..6, B2 and B4 read-only.
TEST(ClipboardGrid, ReadOnlyCellsStayThroughAClearAndRefuseADirectPaste)
{
    enum Action { kClearValues, kClearStyles, kPasteCopy, kPasteMove, kCut };
    struct Case {
        const char* what;
        Action action;
        CGXRange range; // cleared, or the source of the paste
        CGXRange target;
        BOOL bResult;
        const char* picture; // nullptr: as before
    };
    const Case cases[] = {
        {"values around read-only cells", kClearValues, CGXRange(1, 2, 6, 2), CGXRange(), TRUE,
         "1,2= 2,2=200 3,2= 4,2=400 5,2= 6,2= "},
        {"styles around read-only cells", kClearStyles, CGXRange(1, 2, 6, 2), CGXRange(), TRUE, "2,2=200 4,2=400 "},
        {"values of read-only cells only", kClearValues, CGXRange(2, 2, 2, 2), CGXRange(), FALSE, nullptr},
        {"styles of read-only cells only", kClearStyles, CGXRange(4, 2, 4, 2), CGXRange(), FALSE, nullptr},
        {"values of empty cells", kClearValues, CGXRange(8, 1, 9, 3), CGXRange(), TRUE, nullptr},
        {"a copy over a read-only cell", kPasteCopy, CGXRange(5, 2, 6, 2), CGXRange(3, 2), FALSE, nullptr},
        {"a move over a read-only cell", kPasteMove, CGXRange(5, 2, 6, 2), CGXRange(1, 2), FALSE, nullptr},
        {"a copy beside them", kPasteCopy, CGXRange(1, 2, 2, 2), CGXRange(1, 3), TRUE,
         "1,2=100 1,3=100 2,2=200 2,3=200 3,2=300 4,2=400 5,2=500 6,2=600 "},
#ifdef _WIN32 // a cut puts the cells on the clipboard first
        {"a cut around read-only cells", kCut, CGXRange(1, 2, 6, 2), CGXRange(), TRUE, "2,2=200 4,2=400 "},
        {"a cut of read-only cells only", kCut, CGXRange(2, 2, 2, 2), CGXRange(), FALSE, nullptr},
#endif
    };
    for (const Case& c : cases) {
        ClipboardGrid g;
        for (ROWCOL r = 1; r <= 6; r++) {
            CGXStyle style = ValueStyle(std::to_string(r * 100).c_str());
            if (r == 2 || r == 4)
                style.SetReadOnly(TRUE);
            g.StoreCell(r, 2, style);
        }
        const std::string before = g.Picture();
        const INT_PTR nUndo = g.UndoCount();
        CGXRangeList list;
        list.AddTail(new CGXRange(c.range));
        BOOL bResult = FALSE;
        if (c.action == kCut) {
            bResult = g.CutCells(list, TRUE);
        } else if (c.action == kClearValues || c.action == kClearStyles) {
            bResult = g.ClearCells(list, c.action == kClearStyles);
        } else {
            g.GetParam()->m_nDirectCopyMode = c.action == kPasteMove ? 2 : 1;
            g.GetParam()->DirectPasteMode = 2;
            g.GetParam()->ClipboardRanges.AddTail(new CGXRange(c.range));
            g.GetParam()->CutPending = c.action == kPasteMove;
            bResult = g.m_pCutPasteImp->PasteCellsDirect(&g, c.target);
            if (!c.bResult && c.action == kPasteMove)
                EXPECT_TRUE(g.GetParam()->CutPending) << c.what << ": the cut is still pending";
        }
        EXPECT_EQ(bResult, c.bResult) << c.what;
        EXPECT_EQ(g.Picture(), c.picture ? c.picture : before) << c.what;
        for (ROWCOL r : {2u, 4u}) {
            CGXStyle style;
            g.ComposeStyleRowCol(r, 2, &style);
            EXPECT_TRUE(style.GetReadOnly()) << c.what << ": B" << r;
        }
        EXPECT_EQ(g.OpenBlocks(), 0) << c.what;
        if (!c.picture)
            EXPECT_EQ(g.UndoCount(), nUndo) << c.what << ": nothing to undo";
    }
}

#ifdef _WIN32 // the direct copy's marker is on the clipboard
// After a direct copy, a move or a sort that scatters the copied rows drops the copied ranges; a
// paste then takes the clipboard's formats, which still hold what was copied.
TEST(ClipboardGrid, APasteAfterTheCopiedRowsWereScatteredTakesTheClipboardsCopy)
{
    struct Case {
        const char* what;
        std::function<BOOL(CGXGridCore&)> edit;
    };
    const Case cases[] = {
        {"a move splitting the copied rows", [](CGXGridCore& g) { return g.MoveRows(3, 3, 6); }},
        {"the rows sorted", [](CGXGridCore& g) { return pending_cut::SortDescendingByB(g, 1, 6); }},
    };
    for (const Case& c : cases) {
        ClipboardGrid g;
        g.InstallMoveRowsCols();
        g.InstallSort();
        g.GetParam()->m_nDirectCopyMode = 1; // direct copy
        g.GetParam()->DirectPasteMode = 1;
        for (ROWCOL r = 1; r <= 6; r++)
            g.Value(r, 2, std::to_string(r * 100).c_str());
        pending_cut::Select(g, CGXRange(2, 2, 4, 2));
        ASSERT_TRUE(g.Copy()) << c.what;
        g.GetParam()->m_SelRects.DeleteAll();
        ASSERT_TRUE(c.edit(g)) << c.what;
        ASSERT_TRUE(g.GetParam()->ClipboardRanges.IsEmpty()) << c.what << ": the copied ranges were dropped";
        pending_cut::Select(g, CGXRange(1, 5));
        EXPECT_TRUE(g.Paste()) << c.what;
        g.GetParam()->m_SelRects.DeleteAll();
        EXPECT_EQ(g.At(1, 5) + " " + g.At(2, 5) + " " + g.At(3, 5), "200 300 400") << c.what;
    }
}
#endif

} // namespace

}  // namespace clipboard_grid_test
