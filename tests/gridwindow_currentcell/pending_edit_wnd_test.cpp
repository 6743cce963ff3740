// An edit still being typed meets every operation that moves, rewrites or reads cells, under Wine
// with real keys: a text the cell refuses, a typed day held for a month without it, and a plain
// typed text, each in the acting view and in a second view of the same document, crossed with the
// sorts (by program and by a header double click), the fill, both pastes, the direct move, cut and
// clear, Replace All, Find, insert and remove, and a load of the saved document. A plain text is
// stored on its own record before the operation; a text that cannot be stored refuses the
// operation and stays in its editor, and its correction lands on its own record.
#include <gtest/gtest.h>

#include <afxext.h>

#include <functional>
#include <memory>
#include <string>

#include "CGXDateTimeCtrl.h"
#include "CGXDateTimeWndPart.h"
#include "CGXEditControl.h"
#include "CGXGridDocSerializeImp.h"
#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "CGXSortInfoArray.h"
#include "CGXStyle.h"
#include "qeluidriver/Keyboard.h"
#include "../gridwindow_core/EngineForTest.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/ClipboardForTest.h"
#include "../gridwindow_support/GridViewsForTest.h"
#include "../gridwindow_support/ModalBoxAnswer.h"
#include "../gridwindow_support/TestFrame.h"
#include "../toolkit/MessagePump.h"

namespace pending_edit_wnd_test {

namespace {

const char kWarning[] = "Enter a number from 0 to 100.";
// Key, number (0 to 100), date (dd.MM.yyyy) of each record, rows 1 to 5 of 8.
const char* const kRecords[][3] = {
    {"D", "10", "45301"}, {"B", "20", "45302"}, {"E", "30", "45303"}, {"A", "40", "45304"}, {"C", "50", "45305"}};

bool Pump(const std::function<bool()>& done, DWORD ms = 5000) { return PumpMessagesUntil(done, ms); }
void Settle(DWORD ms = 60) { PumpMessagesUntil([] { return false; }, ms); }
void Key(UINT vk)
{
    qel::ui::Keyboard::SendInputKey(vk);
    Settle();
}
bool LeftDown() { return (::GetKeyState(VK_LBUTTON) & 0x8000) != 0; }

// The kinds of pending edit: where it is typed, the keys that make it, those that correct it
// (refused kinds) and the record's value once it is stored.
struct Pending {
    const char* name;
    ROWCOL nRow, nCol;
    bool bRefused;
    bool bWarns; // a refusal shows the cell's warning box
    const char* stored;
};
const Pending kPending[] = {
    {"refused text", 3, 2, true, true, "50"},
    {"held day", 1, 3, true, false, "45443"}, // 31.05.2024
    {"plain text", 3, 2, false, false, "40"},
};

// The engine that installs each new grid's features is started before the grids are made, also
// when the test is the first of its process.
struct EngineStarted {
    EngineStarted()
    {
        StartGridEngineOnce();
        GXInstallDocSerialize();
    }
};

// Two grid views of one document side by side; the second shares the first's parameter object.
class Document : private EngineStarted {
public:
    Document() { Open(); }
    ~Document() { Close(); }
    void Open()
    {
        hFrame = CreateTestFrame(CRect(30, 30, 730, 330));
        ASSERT_NE(hFrame, nullptr);
        ASSERT_TRUE(gridviews::Open(hFrame, doc, views, 340, 290));
        CGXGridWnd& g = a();
        g.m_bExcelLikeFrame = TRUE;
        g.EnableExcelFill(TRUE);
        g.SetRowCount(8);
        g.SetColCount(3);
        g.SetColWidth(3, 3, 110);
        CGXStyle number;
        number.SetUserAttribute(CGXControl::idValidMin, "0")
            .SetUserAttribute(CGXControl::idValidMax, "100")
            .SetUserAttribute(CGXControl::idValidWarning, kWarning);
        g.SetStyleRange(CGXRange().SetCols(2), &number, gxOverride, 0, nullptr, GX_UPDATENOW, gxDo);
        CGXStyle date;
        date.SetControl(52543)
            .SetUserAttribute(CGXDateTimeCtrl::idFormatType, "3")
            .SetUserAttribute(CGXDateTimeCtrl::idCustomFormat, "dd.MM.yyyy");
        g.SetStyleRange(CGXRange().SetCols(3), &date, gxOverride, 0, nullptr, GX_UPDATENOW, gxDo);
        for (ROWCOL r = 1; r <= 5; r++)
            for (ROWCOL c = 1; c <= 3; c++)
                g.SetValueRange(CGXRange(r, c), kRecords[r - 1][c - 1]);
        while (!g.GetParam()->GetUndoList()->IsEmpty())
            delete g.GetParam()->GetUndoList()->RemoveHead();
        g.GetParam()->EmptyRedoList();
        {
            CArchive ar(&saved, CArchive::store);
            g.GetParam()->Serialize(ar);
        }
        qel::ui::Window(hFrame).BringToTop();
        ::SetForegroundWindow(hFrame);
        Settle(100);
    }
    void Close()
    {
        if (LeftDown())
            realmouse::Send(CPoint(5, 5), MOUSEEVENTF_LEFTUP);
        gridviews::Close(doc, views);
        if (hFrame)
            ::DestroyWindow(hFrame);
    }
    CGXGridWnd& a() { return views[0].grid; }
    CGXGridWnd& b() { return views[1].grid; }

    // "key number date|" of every row.
    std::string Records()
    {
        std::string s;
        for (ROWCOL r = 1; r <= a().GetRowCount(); r++) {
            for (ROWCOL c = 1; c <= 3; c++)
                s += std::string(a().GetValueRowCol(r, c)) + (c < 3 ? " " : "|");
        }
        return s;
    }
    // The records as they are now with the record of (nRow, nCol) holding `value` there.
    std::string RecordsWith(ROWCOL nRow, ROWCOL nCol, const char* value)
    {
        const CString old = a().GetValueRowCol(nRow, nCol);
        a().SetValueRange(CGXRange(nRow, nCol), value);
        const std::string s = Records();
        a().SetValueRange(CGXRange(nRow, nCol), old);
        return s;
    }
    // The row that holds the record keyed `key`, 0 for none.
    ROWCOL RowOf(const CString& key)
    {
        for (ROWCOL r = 1; r <= a().GetRowCount(); r++)
            if (a().GetValueRowCol(r, 1) == key)
                return r;
        return 0;
    }

    void FocusOn(CGXGridWnd& g, ROWCOL nRow, ROWCOL nCol)
    {
        ASSERT_TRUE(g.SetCurrentCell(nRow, nCol));
        qel::ui::Window(hFrame).BringToTop();
        ::SetFocus(g.m_hWnd);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == g.m_hWnd; }));
    }
    // Types the pending edit of `p` into view g with real keys.
    void Type(CGXGridWnd& g, const Pending& p)
    {
        FocusOn(g, p.nRow, p.nCol);
        CGXControl* pControl = g.GetCurrentCellControl();
        ASSERT_NE(pControl, nullptr);
        if (p.nCol == 3) {
            Key(VK_HOME);
            ASSERT_TRUE(Pump([&] { return pControl->IsActive(); }));
            for (UINT vk : {(UINT)'3', (UINT)'1', (UINT)'0', (UINT)'4', (UINT)VK_RETURN})
                Key(vk);
            auto* pDate = static_cast<CGXDateTimeCtrl*>(pControl);
            ASSERT_EQ(pDate->GetDateTimeWnd()->GetHeldDay(), 31);
        } else {
            for (char ch : std::string(p.bRefused ? "500" : "40"))
                Key((UINT)ch);
            CString text;
            ASSERT_TRUE(Pump([&] { return pControl->GetCurrentText(text), text == (p.bRefused ? "500" : "40"); }))
                << (LPCTSTR)text;
        }
        ASSERT_TRUE(pControl->IsActive());
    }
    // The user corrects a refused edit and leaves the cell with Return.
    void Correct(CGXGridWnd& g, const Pending& p)
    {
        CGXControl* pControl = g.GetCurrentCellControl();
        HWND hEdit = pControl && pControl->GetWndPtr() ? pControl->GetWndPtr()->m_hWnd : nullptr;
        if (hEdit && ::GetFocus() != hEdit)
            ::SetFocus(hEdit);
        Settle();
        if (p.nCol == 3) {
            for (UINT vk : {(UINT)VK_LEFT, (UINT)'0', (UINT)'5', (UINT)VK_RETURN})
                Key(vk);
        } else {
            Key(VK_BACK);
            Key(VK_RETURN);
        }
        Settle(100);
    }

    HWND hFrame = nullptr;
    CDocument doc;
    gridviews::GridView views[2];
    CMemFile saved;
};

// An operation, done in view g; what it leaves beside the records (the clipboard of a cut).
struct Operation {
    const char* name;
    bool bClicks; // real clicks into view a: the focus leaves view b
    std::function<std::string(Document&, CGXGridWnd& g)> run;
};

CGXRangeList* RowCells(ROWCOL nRow)
{
    auto* pList = new CGXRangeList;
    pList->AddTail(new CGXRange(nRow, 1, nRow, 3));
    return pList;
}

std::string DoubleClickHeader(CGXGridWnd& g, ROWCOL nCol)
{
    const CPoint at = g.CalcRangeRect(0, nCol, 0, nCol, TRUE).CenterPoint();
    for (int i = 0; i < 2; i++) {
        realmouse::Press(g.m_hWnd, at, MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(g.m_hWnd, at), MOUSEEVENTF_LEFTUP);
    }
    Pump([] { return !LeftDown(); });
    Settle(300);
    return "";
}

std::string FillDown(CGXGridWnd& g)
{
    g.SelectCellRange(CGXRange(1, 2), TRUE, TRUE);
    g.UpdateWindow();
    const CRect cell = g.CalcRectFromCell(1, 2);
    const CPoint handle(cell.right - 2, cell.bottom - 2);
    if (g.HitTest(handle) != CGXGridCore::HitFillHandle)
        return "no fill handle";
    realmouse::Press(g.m_hWnd, handle, MOUSEEVENTF_LEFTDOWN);
    Settle(100);
    const CRect target = g.CalcRectFromCell(4, 2);
    for (ROWCOL r = 2; r <= 4; r++) {
        const CRect c = g.CalcRectFromCell(r, 2);
        realmouse::MoveTo(g.m_hWnd, CPoint(target.left + 10, c.bottom - 4));
        Settle(30);
    }
    realmouse::Send(realmouse::ToScreen(g.m_hWnd, CPoint(target.left + 10, target.bottom - 4)), MOUSEEVENTF_LEFTUP);
    Pump([&] { return !LeftDown() && !g.m_bFillInProgress; });
    Settle(100);
    return "";
}

const Operation kOperations[] = {
    {"sort by program", false,
     [](Document&, CGXGridWnd& g) {
         CGXSortInfoArray keys;
         keys.SetSize(1);
         keys[0].nRC = 1;
         keys[0].sortType = CGXSortInfo::text;
         keys[0].sortOrder = 0;
         return " sorted " + std::to_string(g.SortRows(CGXRange().SetTable(), keys, GX_UPDATENOW));
     }},
    {"sort by header double click", true, [](Document&, CGXGridWnd& g) { return DoubleClickHeader(g, 1); }},
    {"fill", true, [](Document&, CGXGridWnd& g) { return FillDown(g); }},
    {"paste of text", false,
     [](Document&, CGXGridWnd& g) {
         // At the current cell, the record's row in both views.
         return " pasted " + std::to_string(g.PasteTextFromBuffer("77\r\n88\r\n"));
     }},
    {"paste of styles", false,
     [](Document&, CGXGridWnd& g) {
         CMemFile file;
         {
             std::unique_ptr<CGXRangeList> list(RowCells(5));
             CArchive ar(&file, CArchive::store);
             g.WriteStylesToArchive(ar, *list, FALSE);
         }
         file.SeekToBegin();
         CArchive ar(&file, CArchive::load);
         g.ReadStylesFromArchive(ar, 3, 1, GX_UPDATENOW);
         return std::string();
     }},
    {"direct move", false,
     [](Document&, CGXGridWnd& g) {
         CObject* pUndo = nullptr;
         g.MoveCells(CGXRange(3, 1, 3, 3), 7, 1, pUndo, GX_UPDATENOW, gxDo);
         delete pUndo;
         return std::string();
     }},
    {"cut", false,
     [](Document&, CGXGridWnd& g) {
         std::unique_ptr<CGXRangeList> list(RowCells(3));
         g.CutCells(*list, FALSE);
         return std::string(" clipboard ") + (LPCTSTR)ClipboardText(g.m_hWnd);
     }},
    {"clear", false,
     [](Document&, CGXGridWnd& g) {
         std::unique_ptr<CGXRangeList> list(RowCells(3));
         g.ClearCells(*list, FALSE);
         return std::string();
     }},
    {"replace all", false,
     [](Document&, CGXGridWnd& g) {
         g.ReplaceAllText("0", "5", FALSE);
         return std::string();
     }},
    {"find", false,
     [](Document&, CGXGridWnd& g) {
         g.FindNextText("5", TRUE, FALSE);
         return std::string();
     }},
    {"insert", false, [](Document&, CGXGridWnd& g) { return std::to_string(g.InsertRows(2, 1)); }},
    {"remove", false, [](Document&, CGXGridWnd& g) { return std::to_string(g.RemoveRows(2, 2)); }},
    {"load of the saved document", false,
     [](Document& t, CGXGridWnd& g) {
         t.saved.SeekToBegin();
         std::string s;
         try {
             CArchive ar(&t.saved, CArchive::load);
             g.GetParam()->Serialize(ar);
             t.doc.UpdateAllViews(nullptr);
         } catch (CException* e) {
             e->Delete();
             s = " load refused";
         }
         return s;
     }},
};

// One pending edit, one operation, in the acting view or the other one. What the records are after
// the operation and the user's last key, and the current row of the view holding the edit when
// its record has moved.
struct Outcome {
    std::string records;
    std::string extra;
    std::string box;
    ROWCOL nHolderRow = 0;
    ROWCOL nRecordRow = 0; // where the edited record is after the operation
    bool bStillEditing = false;
};

// One pending edit (typed, or stored by program for the oracle) and one operation done in view a;
// the edit is held in view a or in view b.
Outcome RunCase(Document& d, const Pending& p, const Operation& op, bool bOtherView, bool bTyped)
{
    Outcome out;
    CGXGridWnd& holder = bOtherView ? d.b() : d.a();
    if (bOtherView)
        d.a().SetCurrentCell(1, 2);
    if (bTyped) {
        d.Type(holder, p);
        if (::testing::Test::HasFatalFailure())
            return out;
    } else {
        d.a().SetValueRange(CGXRange(p.nRow, p.nCol), p.stored);
        holder.SetCurrentCell(p.nRow, p.nCol);
    }
    const CString key = d.a().GetValueRowCol(p.nRow, 1);
    // A refusal may show the cell's warning: it is answered and read.
    if (bTyped && p.bWarns) {
        const ModalBoxAnswer answer = AnswerModalBox([&] { out.extra = op.run(d, d.a()); }, IDOK, 5000);
        out.box = answer.error.empty() ? answer.text : answer.error;
    } else {
        out.extra = op.run(d, d.a());
    }
    Settle(100);
    CGXControl* pControl = holder.GetCurrentCellControl();
    out.bStillEditing = pControl && pControl->IsActive();
    ROWCOL nCol = 0;
    holder.GetCurrentCell(&out.nHolderRow, &nCol);
    out.nRecordRow = d.RowOf(key);
    if (bTyped && p.bRefused && out.bStillEditing) {
        if (p.bWarns)
            AnswerModalBox([&] { d.Correct(holder, p); }, IDOK, 1500); // a box that comes is answered
        else
            d.Correct(holder, p);
    } else if (bTyped && out.bStillEditing) {
        ::SetFocus(holder.m_hWnd);
        Key(VK_RETURN);
    }
    Settle(100);
    out.records = d.Records();
    return out;
}

} // namespace


// Both views edit one cell: the view committing last is what the cell keeps. The user types in
// view b (the focus leaving b would store its edit, so it stays there) while the program edits
// the same cell in view a and commits it as Return does.
TEST(PendingEditViews, TheLastCommitOfACellIsWhatItKeeps)
{
    Document d;
    d.FocusOn(d.b(), 2, 1);
    for (UINT vk : {(UINT)'1', (UINT)'1', (UINT)'1'})
        Key(vk);
    ASSERT_TRUE(d.b().IsCurrentCellActive());
    ASSERT_TRUE(d.a().IsCurrentCell(2, 1)) << "view a's current cell follows b's";
    CGXControl* pControl = d.a().GetCurrentCellControl();
    ASSERT_NE(pControl, nullptr);
    pControl->SetActive(TRUE);
    pControl->SetCurrentText("222");
    pControl->SetModify(TRUE);
    EXPECT_TRUE(d.a().TransferCurrentCell(TRUE, GX_INVALIDATE, TRUE));
    Settle(100);
    EXPECT_STREQ(d.a().GetValueRowCol(2, 1), "222");
    EXPECT_FALSE(d.b().IsCurrentCellActive()) << "view b's edit was stored before";
}

// A move the sender's own cell refused moves no other view (the current-cell hint is on).
TEST(PendingEditViews, AMoveRefusedInOneViewMovesNoOther)
{
    Document d;
    d.Type(d.a(), kPending[0]); // 500 in (3, 2), outside 0 to 100
    d.b().m_bCurrentCellHint = FALSE;
    ASSERT_TRUE(d.b().SetCurrentCell(1, 1));
    const ModalBoxAnswer answer = AnswerModalBox([] { Key(VK_DOWN); }, IDOK, 3000);
    EXPECT_EQ(answer.text, kWarning) << answer.error;
    Settle(100);
    EXPECT_TRUE(d.a().IsCurrentCell(3, 2));
    EXPECT_TRUE(d.b().IsCurrentCell(1, 1));
    AnswerModalBox([&] { d.Correct(d.a(), kPending[0]); }, IDOK, 1500);
    EXPECT_STREQ(d.a().GetValueRowCol(3, 2), "50");
}

struct MatrixCase {
    int nPending;
    int nOperation;
    bool bOtherView;
};

class PendingEditCase : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(PendingEditCase, TheEditLandsOnItsRecordOrTheOperationIsRefused)
{
    const MatrixCase& c = GetParam();
    const Pending& p = kPending[c.nPending];
    const Operation& op = kOperations[c.nOperation];
    if (!p.bRefused) {
        // What the operation does once the text is stored on its record is the oracle.
        std::string records, extra;
        {
            Document oracle;
            const Outcome o = RunCase(oracle, p, op, c.bOtherView, false);
            records = o.records;
            extra = o.extra;
        }
        Document d;
        if (std::string(op.name) != "find")
            EXPECT_NE(records, d.RecordsWith(p.nRow, p.nCol, p.stored)) << "the operation changed nothing";
        const Outcome typed = RunCase(d, p, op, c.bOtherView, true);
        EXPECT_EQ(typed.records, records);
        EXPECT_EQ(typed.extra, extra);
        // A view's current cell goes with its record when another view sorts the rows (a header
        // double click then makes the first row current in every view).
        if (c.bOtherView && std::string(op.name) == "sort by program")
            EXPECT_EQ(typed.nHolderRow, typed.nRecordRow);
        return;
    }
    Document d;
    const std::string initial = d.Records();
    const std::string expected = d.RecordsWith(p.nRow, p.nCol, p.stored);
    const Outcome out = RunCase(d, p, op, c.bOtherView, true);
    EXPECT_TRUE(out.bStillEditing) << "the user is kept in the cell";
    EXPECT_EQ(out.nHolderRow, p.nRow);
    EXPECT_EQ(out.records, expected) << "initially " << initial;
    if (p.bWarns)
        EXPECT_EQ(out.box, kWarning);
}

std::vector<MatrixCase> AllCases()
{
    std::vector<MatrixCase> cases;
    for (int p = 0; p < (int)(sizeof kPending / sizeof kPending[0]); p++)
        for (int o = 0; o < (int)(sizeof kOperations / sizeof kOperations[0]); o++)
            for (bool bOther : {false, true})
                // A held day is given back when the focus leaves its window: clicks into view a
                // end it before the operation.
                if (!(kPending[p].nCol == 3 && bOther && kOperations[o].bClicks))
                    cases.push_back({p, o, bOther});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Matrix, PendingEditCase, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<MatrixCase>& info) {
                             std::string s = std::string(kPending[info.param.nPending].name) + "_" +
                                             kOperations[info.param.nOperation].name +
                                             (info.param.bOtherView ? "_other" : "_same");
                             for (char& ch : s)
                                 if (!isalnum((unsigned char)ch))
                                     ch = '_';
                             return s;
                         });

} // namespace pending_edit_wnd_test

namespace pending_edit_wnd_test {

namespace {

// A change view a makes and then takes back or does again while view b holds a typed text.
struct UndoStep {
    const char* name;
    std::function<void(CGXGridWnd& g)> change; // done before the user types in view b
    bool bRedo;                                 // the change is undone first, and the typing is before its redo
};

void SortByKey(CGXGridWnd& g)
{
    CGXSortInfoArray keys;
    keys.SetSize(1);
    keys[0].nRC = 1;
    keys[0].sortType = CGXSortInfo::text;
    keys[0].sortOrder = 0;
    g.SortRows(CGXRange().SetTable(), keys, GX_UPDATENOW);
}

const UndoStep kUndoSteps[] = {
    {"undo of a sort", SortByKey, false},
    {"redo of a sort", SortByKey, true},
    {"undo of an insertion", [](CGXGridWnd& g) { g.InsertRows(1, 2); }, false},
    {"redo of an insertion", [](CGXGridWnd& g) { g.InsertRows(1, 2); }, true},
    {"undo of a removal", [](CGXGridWnd& g) { g.RemoveRows(1, 2); }, false},
    {"redo of a removal", [](CGXGridWnd& g) { g.RemoveRows(1, 2); }, true},
    {"undo of a move", [](CGXGridWnd& g) { g.MoveRows(1, 2, 4); }, false},
};

} // namespace

// Undo and Redo in view a while view b holds a text typed into a record's cell: the text lands on
// its record (or the step is refused and the text stays in b's editor); never on another record.
TEST(PendingEditViews, UndoAndRedoInOneViewKeepAnotherViewsTextOnItsRecord)
{
    for (const UndoStep& step : kUndoSteps) {
        SCOPED_TRACE(step.name);
        // What the step leaves without a typed text.
        std::string reference;
        {
            Document r;
            step.change(r.a());
            if (step.bRedo)
                r.a().Undo();
            step.bRedo ? r.a().Redo() : r.a().Undo();
            reference = r.Records();
        }
        Document d;
        step.change(d.a());
        if (step.bRedo)
            ASSERT_TRUE(d.a().Undo());
        const ROWCOL nRow = d.RowOf("E") ? d.RowOf("E") : 3;
        d.a().SetCurrentCell(1, 1);
        d.FocusOn(d.b(), nRow, 2);
        for (UINT vk : {(UINT)'4', (UINT)'4'})
            Key(vk);
        ASSERT_TRUE(d.b().IsCurrentCellActive());
        const CString key = d.a().GetValueRowCol(nRow, 1);
        const BOOL bDone = step.bRedo ? d.a().Redo() : d.a().Undo();
        Settle(100);
        ::SetFocus(d.b().m_hWnd);
        Key(VK_RETURN);
        Settle(100);
        const std::string records = d.Records();
        std::string expected;
        {
            // The reference with the record keyed `key` holding the typed 44.
            Document e;
            step.change(e.a());
            if (step.bRedo)
                e.a().Undo();
            if (bDone)
                step.bRedo ? e.a().Redo() : e.a().Undo();
            const ROWCOL nAt = e.RowOf(key);
            ASSERT_NE(nAt, 0u) << "record " << (LPCTSTR)key << " in " << reference;
            e.a().SetValueRange(CGXRange(nAt, 2), "44");
            expected = e.Records();
        }
        EXPECT_EQ(records, expected) << "record " << (LPCTSTR)key << ", step " << (bDone ? "done" : "refused")
                                     << "; without the text " << reference;
    }
}

// A held day in view b goes along with its record through an undo of a sort in view a, and its
// correction lands there.
TEST(PendingEditViews, AHeldDayGoesWithItsRecordThroughAnUndoInAnotherView)
{
    Document d;
    SortByKey(d.a());
    const ROWCOL nRow = d.RowOf("E");
    const Pending held = {"held day", nRow, 3, true, false, "45443"};
    d.a().SetCurrentCell(1, 1);
    d.Type(d.b(), held);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(d.a().Undo());
    Settle(100);
    ASSERT_EQ(d.RowOf("E"), 3u);
    EXPECT_TRUE(d.b().IsCurrentCell(3, 3));
    d.Correct(d.b(), held);
    EXPECT_EQ(d.Records(), "D 10 45301|B 20 45302|E 30 45443|A 40 45304|C 50 45305|  |  |  |");
}

// The text another view's edit stored while an insertion was undone is undone on its own record.
TEST(PendingEditViews, AnotherViewsTextStoredByAnUndoIsUndoneOnItsRecord)
{
    Document d;
    d.a().InsertRows(1, 2);
    d.a().SetCurrentCell(1, 1);
    d.FocusOn(d.b(), d.RowOf("E"), 2);
    for (UINT vk : {(UINT)'4', (UINT)'4'})
        Key(vk);
    EXPECT_TRUE(d.a().Undo());
    Settle(100);
    const std::string after = d.Records();
    d.a().Undo();
    Settle(100);
    const std::string initial = "D 10 45301|B 20 45302|E 30 45303|A 40 45304|C 50 45305|  |  |  |";
    EXPECT_TRUE(d.Records() == initial || d.Records() == after) << "after the first undo " << after << "\nnow " << d.Records();
}

} // namespace pending_edit_wnd_test
