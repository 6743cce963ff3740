// The formula sheet: grid data whose cell values live in the formula engine. Here: stores from
// typed text and from styles, display and edit texts, the recalculation hooks the grid core calls,
// errors, undo records, range names and settings. Structural edits and sorting are in
// CGXFormulaSheetRowCol.cpp, assignment and the archive form in CGXFormulaSheetArchive.cpp.
#include "CGXFormulaSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "CGXAbstractNumberFormattingImp.h"
#include "CGXCellStyleAttachment.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXNumberFormattingImp.h"
#include "CGXStylesMap.h"
#include "GXSheetCells.h"

IMPLEMENT_SERIAL(CGXFormulaSheet, CGXData, 0)

using namespace gxsheet;

namespace {

// Sheets alive now, by serial: the engine handle and how often the engine was cleared. Undo
// records check it before they touch their cells.
struct LiveSheet {
    int engine;
    unsigned epoch;
};
std::map<unsigned, LiveSheet>& LiveSheets()
{
    // A function-local static, so the map exists by the time the first sheet is constructed,
    // whatever the order of static initialisation.
    static std::map<unsigned, LiveSheet> sheets;
    return sheets;
}
// Incremented before use, so the first sheet gets serial 1 and a record of a destroyed sheet does
// not match one created later.
unsigned g_nextSerial = 0;

// Past this many stored positions a recalculation treats the whole sheet as changed: noting
// each one would cost more than recomputing every formula once.
const size_t kMaxNotedChanges = 64;

bool IsDateFormat(unsigned f) { return f == 8 || f == 9 || f == 10 || f == 11 || f == 13 || f == 18; }

GX_RANGE CellRange(uint32_t row, uint32_t col) { return GXMakeCellRef((int)row, (int)col, 0); }

// Smallest range that holds the base and the listed cells. The edges start inverted so that the
// first cell sets all four: a lone cell at row 5, column 2 gives rows 5 to 5 and columns 2 to 2. A
// base whose top is 0 counts as no range, and with neither base nor cells the result stays zeroed.
GX_RANGE Bounding(const GX_RANGE* base, const GX_CELL* list)
{
    uint32_t t = GX_MAX_ROW, l = GX_MAX_COL, b = 1, r = 0;
    bool any = false;
    if (base && GXRangeTop(*base) >= 1) {
        t = GXRangeTop(*base), l = GXRangeLeft(*base), b = GXRangeBottom(*base), r = GXRangeRight(*base);
        any = true;
    }
    for (const GX_CELL* c = list; c; c = c->next) {
        t = std::min(t, c->row), b = std::max(b, c->row);
        l = std::min(l, c->col), r = std::max(r, c->col);
        any = true;
    }
    GX_RANGE out = {};
    if (any)
        GXRangeSet(out, t, l, b, r);
    return out;
}

// The engine's text store decodes escapes; what a user typed is kept as typed.
struct Verbatim {
    GX_SHEET* s;
    uint32_t old;
    explicit Verbatim(GX_SHEET* sheet) : s(sheet), old(sheet->verbatim) { s->verbatim = 1; }
    // Puts back the value found on entry, on early returns too, so guards can nest.
    ~Verbatim() { s->verbatim = old; }
};

}  // namespace

// ---- life cycle -------------------------------------------------------------------------------

CGXFormulaSheet::CGXFormulaSheet()
    : m_nConstraintStyleId(0), m_nEngine(GXCreateFormulaEngine()), m_bUndoRecording(FALSE), m_pUndoInfo(nullptr),
      m_nSerial(++g_nextSerial), m_nEpoch(0), m_bManyChanges(false)
{
    Sheet()->owner = this;
    // 1 means that no error is waiting; GetError answers FALSE until a failing store sets it to 0.
    Sheet()->reportNext = 1;
    LiveSheets()[m_nSerial] = LiveSheet{m_nEngine, m_nEpoch};
}

CGXFormulaSheet::~CGXFormulaSheet()
{
    // The pending record goes first, while the engine exists and LiveSheets still lists the sheet.
    // For records held elsewhere, EngineOfRecord answers 0 once the entry is erased.
    delete m_pUndoInfo;
    LiveSheets().erase(m_nSerial);
    GXDeleteFormulaEngine(m_nEngine);
}

// The engine handle for an undo record, or 0 when its cells are gone. Serial and epoch must both
// match: a record made at epoch 0 gets 0 after one ClearEngine, although the sheet is still alive.
int CGXFormulaSheet::EngineOfRecord(unsigned nSheet, unsigned nEpoch)
{
    auto it = LiveSheets().find(nSheet);
    return (it != LiveSheets().end() && it->second.epoch == nEpoch) ? it->second.engine : 0;
}

void CGXFormulaSheet::ClearEngine()
{
    // Deleted before the engine is cleared, while its epoch is still the current one. Raising the
    // epoch afterwards makes the records held elsewhere stale, so that neither EngineOfRecord nor
    // UndoChanges accepts them.
    delete m_pUndoInfo;
    m_pUndoInfo = nullptr;
    GXClearFormulaEngine(m_nEngine);
    // Cells parked in undo records went with the pool blocks.
    LiveSheets()[m_nSerial].epoch = ++m_nEpoch;
    m_changes.clear();
    m_bManyChanges = false;
}

void CGXFormulaSheet::DeleteContents()
{
    // Two stores are emptied: the plain one with the header, row, column and table styles, and the
    // engine with the cells.
    CGXData::DeleteContents();
    ClearEngine();
}

void CGXFormulaSheet::InitParam(CGXGridParam* pParam)
{
    if (!pParam)
        return;
    for (LONG& w : pParam->m_anFormulaSwitches)
        w = 1;
}

// ---- coordinates, stores ----------------------------------------------------------------------

bool CGXFormulaSheet::CellPos(DWORD nRow, DWORD nCol, uint32_t& row, uint32_t& col) const
{
    // Grid columns count from 1 and engine columns from 0, while rows agree: grid cell (3, 2)
    // becomes row 3, column 1. Row 0 and column 0 fold onto the first row and column, so a caller
    // that must keep headers apart checks for 0 itself, as StoreStyleRowCol does. On FALSE, row
    // and col are left unset.
    const DWORD r = std::max<DWORD>(nRow, 1);
    const DWORD c = nCol == 0 ? 0 : nCol - 1;
    if (r > GX_MAX_ROW || c > GX_MAX_COL)
        return false;
    row = r;
    col = c;
    return true;
}

GX_CELL* CGXFormulaSheet::LookupCell(DWORD nRow, DWORD nCol) const
{
    uint32_t row, col;
    return CellPos(nRow, nCol, row, col) ? GXLookupCell(m_nEngine, row, col) : nullptr;
}

// While recording, the cell about to be replaced (or an empty placeholder) goes to the undo chain.
void CGXFormulaSheet::BeforeStore(uint32_t row, uint32_t col)
{
    if (!m_bUndoRecording)
        return;
    GX_SHEET* s = Sheet();
    GX_CELL* old = GXLookupCell(m_nEngine, row, col);
    GX_CELL* copy;
    if (old) {
        copy = GXCopyCell(m_nEngine, old);
    } else {
        // An empty position is recorded as well; without the placeholder, undo could not tell that
        // the cell the store creates has to go again.
        copy = GXAllocCell(m_nEngine, 3);
        copy->row = row;
        copy->col = col;
    }
    copy->next = s->undoCells;
    s->undoCells = copy;
}

void CGXFormulaSheet::NoteChange(uint32_t row, uint32_t col)
{
    // The first 64 stores are listed and the 65th sets the flag instead. Duplicates are not looked
    // for, so 65 stores into one cell set it too.
    if (m_changes.size() < kMaxNotedChanges)
        m_changes.emplace_back(row, col);
    else
        m_bManyChanges = true;
}

void CGXFormulaSheet::AfterStore(uint32_t row, uint32_t col)
{
    // The grid repaints what changed: the stored cell too.
    if (GX_CELL* c = GXLookupCell(m_nEngine, row, col))
        c->flags |= GX_CF_CHANGED;
    NoteChange(row, col);
    // Moves the cell that BeforeStore parked into the pending record at once, so the engine's
    // chain does not build up from store to store.
    CollectUndo(FALSE);
}

void CGXFormulaSheet::FlushChanges()
{
    // In the first case ranges added by AddRecalcRange are dropped as well: any range left in the
    // engine would narrow the recalculation to what it reaches.
    if (m_bManyChanges)
        GXClearChangedRanges(m_nEngine);  // no changed range: every formula is affected
    else
        for (const auto& p : m_changes)
            GXAddChangedRange(m_nEngine, CellRange(p.first, p.second));
    m_changes.clear();
    m_bManyChanges = false;
}

void CGXFormulaSheet::RecalcNow(BOOL bForceAll)
{
    // The engine recalculates only what its changed ranges reach; with none, everything.
    if (bForceAll)
        m_bManyChanges = true;
    FlushChanges();
    GX_SHEET* s = Sheet();
    // The engine sees the automatic setting as 1 for this call alone, so a value read through
    // GetValueText is brought up to date after SetAutoRecalc(FALSE) too.
    const uint32_t oldAuto = s->settings[GX_SET_AUTORECALC];
    s->settings[GX_SET_AUTORECALC] = 1;
    {
        // The inner block ends the deferral while the automatic setting is still 1; the old value
        // is put back after it.
        Deferral d(m_nEngine);
        if (bForceAll)
            GXRecalculateAll(m_nEngine);
        else
            GXRecalculate(m_nEngine);
    }
    s->settings[GX_SET_AUTORECALC] = oldAuto;
}

// Moves the engine's undo chain into the pending record. Cells displaced by stores go to m_pCells.
// With bRecalc a recalculation runs first and the chain goes to m_pDisplaced, the list that
// UndoChanges restores first.
void CGXFormulaSheet::CollectUndo(BOOL bRecalc, BOOL bAllowRecalcFlag)
{
    GX_SHEET* s = Sheet();
    if (bRecalc) {
        RecordingScope rec(*this);
        RecalcNow(FALSE);
    }
    GX_CELL* chain = s->undoCells;
    if (chain == nullptr)
        return;
    // Chain and flag are taken from the engine before any exit below, so the next collection
    // starts empty whether or not this one is recorded.
    s->undoCells = nullptr;
    const BOOL bFlag = s->undoRecalc && bAllowRecalcFlag;
    s->undoRecalc = 0;
    if (!m_bUndoRecording) {
        // The engine parks cells of some edits whatever the switch says.
        while (chain) {
            GX_CELL* next = chain->next;
            GXFreeCell(m_nEngine, chain);
            chain = next;
        }
        return;
    }
    if (!m_pUndoInfo)
        m_pUndoInfo = new CGXUndoEngineCellsInfo(m_nSerial, m_nEpoch);
    GX_CELL*& list = bRecalc ? m_pUndoInfo->m_pDisplaced : m_pUndoInfo->m_pCells;
    // Read before the new cells are linked in: the range of a record without cells must not be
    // used as a base.
    const bool hadCells = m_pUndoInfo->m_pCells || m_pUndoInfo->m_pDisplaced;
    m_pUndoInfo->m_range = Bounding(hadCells ? &m_pUndoInfo->m_range : nullptr, chain);
    GX_CELL* tail = chain;
    while (tail->next)
        tail = tail->next;
    // The new chain goes in front, so the latest version comes first and the oldest last. For a
    // cell stored as 1, then 2, then 3, the list reads 2, 1; UndoChanges inserts 2, replaces it
    // with 1, and the sheet ends with the original value.
    tail->next = list;
    list = chain;
    if (bFlag)
        m_pUndoInfo->m_bRecalc = TRUE;
}

// Stores one cell: the replaced cell is recorded for undo, the position noted for recalculation.
BOOL CGXFormulaSheet::StoreCell(DWORD nRow, DWORD nCol, const std::function<BOOL(uint32_t, uint32_t)>& store)
{
    uint32_t row, col;
    if (!CellPos(nRow, nCol, row, col))
        return FALSE;
    // The copy must be taken before the store overwrites the cell. AfterStore runs even when the
    // store fails, because the copy is already parked and has to be collected.
    BeforeStore(row, col);
    const BOOL ok = store(row, col);
    AfterStore(row, col);
    return ok;
}

BOOL CGXFormulaSheet::SetFormulaRowCol(DWORD nRow, DWORD nCol, LPCTSTR pszFormula)
{
    // Refused before StoreCell runs, so a text that is no formula leaves no undo cell and no noted
    // change.
    if (pszFormula == nullptr || pszFormula[0] != '=')
        return FALSE;
    return StoreCell(nRow, nCol, [&](uint32_t row, uint32_t col) -> BOOL {
        if (!GXStoreFormula(m_nEngine, row, col, pszFormula, nullptr)) {
            GXReportParseError(m_nEngine, row, col);
            // Makes GetError hand out the reported message until ResetError is called.
            Sheet()->reportNext = 0;
            return FALSE;
        }
        GX_CELL* c = GXLookupCell(m_nEngine, row, col);
        // A formula with references gets a value right away; the cells that depend on it wait for
        // the next recalculation, for which StoreCell notes the position.
        if (c && GXCellType(c) == GX_CELL_FORMULA_REFS) {
            Deferral d(m_nEngine);
            GXRecalcCell(m_nEngine, c);
        }
        return TRUE;
    });
}

BOOL CGXFormulaSheet::SetTextRowCol(DWORD nRow, DWORD nCol, LPCTSTR pszText)
{
    const char* text = pszText ? pszText : "";
    const size_t length = std::strlen(text);
    // Checked ahead of StoreCell, so the cell keeps its old content and nothing is recorded for
    // undo.
    if (length > GX_STORED_TEXT_MAX) {
        // Refused with a report rather than kept cut: the archive would refuse the cut text's
        // original anyway, and the user would not see that characters were lost.
        uint32_t row, col;
        if (CellPos(nRow, nCol, row, col)) {
            char detail[96];
            std::snprintf(detail, sizeof(detail), "(%lu characters; a cell keeps %u)", (unsigned long)length,
                          (unsigned)GX_STORED_TEXT_MAX);
            GX_ERROR_INFO info = {row, col, 150, detail};
            GXReportCellError(m_nEngine, info);
            Sheet()->reportNext = 0;
        }
        return FALSE;
    }
    return StoreCell(nRow, nCol, [&](uint32_t row, uint32_t col) -> BOOL {
        Verbatim v(Sheet());
        if (!GXStoreText(m_nEngine, row, col, text))
            return FALSE;
        // The cell itself stays in the sheet: GetValueRowCol answers TRUE with an empty text for
        // it, and SetFormatRowCol and StoreStyleRowCol rely on such a cell to hold a style.
        if (*text == 0)
            GXSetCellKind(GXLookupCell(m_nEngine, row, col), GX_CV_NONE);  // a cell with no value
        return TRUE;
    });
}

BOOL CGXFormulaSheet::SetNumberRowCol(DWORD nRow, DWORD nCol, double d)
{
    if (d == 0)
        d = 0.0;  // a typed "-0" is zero, shown as a zero result is, without a sign
    return StoreCell(nRow, nCol, [&](uint32_t row, uint32_t col) { return (BOOL)GXStoreNumber(m_nEngine, row, col, d); });
}

BOOL CGXFormulaSheet::SetFormatRowCol(DWORD nRow, DWORD nCol, unsigned nFormat, unsigned nPlaces)
{
    uint32_t row, col;
    if (!CellPos(nRow, nCol, row, col))
        return FALSE;
    GX_CELL* c = GXLookupCell(m_nEngine, row, col);
    // A format needs a cell to hang on, so an empty one is created when the position has none.
    if (!c) {
        if (!SetTextRowCol(nRow, nCol, ""))
            return FALSE;
        c = GXLookupCell(m_nEngine, row, col);
    }
    CGXStyle* own = CGXCellStyleAttachment::StyleOf(c);
    if (!own) {
        // A cell holds one attachment, so one that is not a style is deleted before the new one
        // takes its place. Deleting null does nothing.
        delete c->attached;
        auto* a = new CGXCellStyleAttachment(CGXStyle());
        c->attached = a;
        own = &a->Style();
    }
    // The masks keep the format within 0 to 31 and the places within 0 to 15, so format 33 is
    // stored as 1. This change is not recorded for undo here; StoreDate and SetExpressionRowCol
    // call the method right after a number store, which has already recorded the earlier cell.
    own->SetFormat(nFormat & 0x1F);
    own->SetPlaces(nPlaces & 0xF);
    return TRUE;
}

unsigned CGXFormulaSheet::GetFormatRowCol(DWORD nRow, DWORD nCol, unsigned* pnPlaces)
{
    // A missing cell, a cell without an own style and a style without a format all give 0, and
    // *pnPlaces is then left as it was.
    const CGXStyle* own = CGXCellStyleAttachment::StyleOf(LookupCell(nRow, nCol));
    if (!own || !own->GetIncludeFormat())
        return 0;
    if (pnPlaces)
        *pnPlaces = own->GetPlaces();
    return own->GetFormat();
}


namespace {

bool ReadNumber(LPCTSTR pszText, double& d)
{
    if (CGXAbstractNumberFormattingImp* p = GXGetAppData()->m_pNumberFormattingImp) {
        // Read into a local, so the caller's d changes only on success.
        double v = 0;
        if (!p->GetNumber(pszText, v) || !std::isfinite(v))
            return false;
        d = v;
        return true;
    }
    // Without the formatting service only plain C numbers count.
    char* end = nullptr;
    const double v = std::strtod(pszText, &end);
    // The whole text has to be consumed: "12abc" stops at the "a" and is refused. So are an empty
    // text, "inf" and a number too large for a double such as "1e999".
    if (end == pszText || *end != 0 || !std::isfinite(v))
        return false;
    d = v;
    return true;
}

}  // namespace

BOOL CGXFormulaSheet::StoreDate(uint32_t row, uint32_t col, LPCTSTR pszText)
{
    COleDateTime dt;
    if (!dt.ParseDateTime(pszText, 0, LANG_USER_DEFAULT))
        return FALSE;
    const double v = (double)dt.m_dt;
    // StoreDate gets engine coordinates, while the setters below take grid ones; CellPos takes the
    // added 1 off again.
    const DWORD nRow = row, nCol = col + 1;
    if (!SetNumberRowCol(nRow, nCol, v))
        return FALSE;
    const unsigned cur = GetFormatRowCol(nRow, nCol);
    // A cell that already has one of these formats keeps it. Format 13 is not among them, so a
    // cell with it gets a format chosen anew from the value.
    if (cur == 8 || cur == 9 || cur == 10 || cur == 11 || cur == 18)
        return TRUE;
    const double day = std::floor(v);
    // The value's parts choose the format: 45000.0 has no time and gets 11, 45000.25 has day and
    // time and gets 18, 0.25 has a time alone and gets 13.
    const unsigned f = (v == day) ? 11u : (day != 0 ? 18u : 13u);
    SetFormatRowCol(nRow, nCol, f, 0);
    return TRUE;
}

// Takes a text as typed and tries its readings in a fixed order: empty, number, text in the cell's
// own format, #N/A, leading apostrophe, formula, date and, last, plain text. The order matters: a
// text that reads as a number must not reach the date reader, and a formula must not end up as
// text.
BOOL CGXFormulaSheet::SetExpressionRowCol(DWORD nRow, DWORD nCol, LPCTSTR pszText)
{
    uint32_t row, col;
    if (!CellPos(nRow, nCol, row, col))
        return FALSE;
    const char* text = pszText ? pszText : "";
    if (*text == 0)
        return SetTextRowCol(nRow, nCol, "");
    double d = 0;
    if (ReadNumber(text, d)) {
        if (!SetNumberRowCol(nRow, nCol, d))
            return FALSE;
        // A plain number typed into a date cell would be shown as a date. Typing 12 there changes
        // the format to 3 with 15 places, so that the cell shows the number.
        if (IsDateFormat(GetFormatRowCol(nRow, nCol)))
            SetFormatRowCol(nRow, nCol, 3, 15);
        return TRUE;
    }
    // A cell showing a percent, a fraction, hex or the locale's number reads what is typed in that
    // form ("13%", "1234,567.25" where the locale groups so).
    const unsigned nFormat = GetFormatRowCol(nRow, nCol);
    if (nFormat == 6 || nFormat == 14 || nFormat == 24 || nFormat == 28) {
        // ParseFormattedText belongs to this class of service, so any other service skips the
        // step. The cell's present number is handed to the parser, or 0 when it holds none. A text
        // that it refuses goes on to the readings below.
        if (auto* p = dynamic_cast<CGXNumberFormattingImp*>(GXGetAppData()->m_pNumberFormattingImp)) {
            double old = 0;
            GetNumberRowCol(nRow, nCol, old);
            if (p->ParseFormattedText(text, nFormat, old, d) && std::isfinite(d))
                return SetNumberRowCol(nRow, nCol, d);
        }
    }
    if (std::strcmp(text, "#N/A") == 0) {
        // The N/A value itself: no function library is needed to hold it.
        if (!SetNumberRowCol(nRow, nCol, 0))
            return FALSE;
        // The 0 stored above only makes the cell; changing its kind afterwards turns it into N/A.
        // The comparison is exact, so "#n/a" is not caught here.
        GXSetCellKind(GXLookupCell(m_nEngine, row, col), GX_CV_NA);
        return TRUE;
    }
    // The apostrophe is dropped and the rest kept as text: "'007" stores 007. GetEditText puts the
    // apostrophe back, so an unchanged edit stores the same text again.
    if (text[0] == '\'')
        return SetTextRowCol(nRow, nCol, text + 1);
    // A formula that does not parse fails the store and leaves its error to GetError; it does not
    // fall through to text.
    if (text[0] == '=')
        return SetFormulaRowCol(nRow, nCol, text);
    if (StoreDate(row, col, text))
        return TRUE;
    return SetTextRowCol(nRow, nCol, text);
}

// ---- reading values ----------------------------------------------------------------------------

void CGXFormulaSheet::GetValueText(GX_CELL* c, CString& strValue)
{
    strValue.Empty();
    if (!c)
        return;
    // Every store leaves its dependents to the next recalculation: no value is answered before it.
    if (RecalcPending())
        RecalcNow(FALSE);
    // The cell can still be stale after the recalculation above. With nothing pending,
    // RecalcNow(FALSE) has no changed range to go by and recalculates everything; the cell is
    // computed alone only if that did not make it current either.
    if (GXCellType(c) == GX_CELL_FORMULA_REFS && !(c->flags & GX_CF_CURRENT)) {
        // Dependencies first: a cell computed alone would read their stale values.
        RecalcNow(FALSE);
        if (!(c->flags & GX_CF_CURRENT)) {
            Deferral d(m_nEngine);
            GXRecalcCell(m_nEngine, c);
        }
    }
    // Tested ahead of the kind, because a cell in a cycle can still carry a number. With an
    // iteration limit above 0 the computed value is shown instead.
    if ((c->flags & GX_CF_IN_CYCLE) && Sheet()->settings[GX_SET_ITERATIONS] == 0) {
        strValue = "Cycle!";
        return;
    }
    switch (GXCellKind(c)) {
    case GX_CV_NONE: break;
    case GX_CV_NA: strValue = "#N/A"; break;
    case GX_CV_ERROR: strValue = "Error!"; break;
    case GX_CV_NUMBER: strValue = NumberText(c->value.number); break;
    case GX_CV_LONG_TEXT:
    case GX_CV_SHORT_TEXT: strValue = CellText(c); break;
    default: strValue = "Value?"; break;
    }
}

void CGXFormulaSheet::GetEditText(GX_CELL* c, CString& strText)
{
    strText.Empty();
    if (!c)
        return;
    // A formula is answered as its source text, which needs no recalculation; the value is not
    // looked at.
    if (IsFormulaCell(c)) {
        if (c->formula)
            strText = GXFormulaString(m_nEngine, c->formula).c_str();
        return;
    }
    switch (GXCellKind(c)) {
    case GX_CV_NONE: break;
    case GX_CV_NA: strText = "#N/A"; break;
    case GX_CV_ERROR: strText = "Error!"; break;
    case GX_CV_NUMBER: {
        // A number shown as a date is edited as a date, so that StoreDate can read it back.
        const CGXStyle* own = CGXCellStyleAttachment::StyleOf(c);
        if (own && own->GetIncludeFormat() && IsDateFormat(own->GetFormat()))
            strText = CGXNumberFormattingImp::FormatNumber(c->value.number, own->GetFormat(), own->GetPlaces(),
                                                           EditNumberText(c->value.number));
        else
            strText = EditNumberText(c->value.number);
        break;
    }
    case GX_CV_LONG_TEXT:
    // The apostrophe marks the text as a constant: without it 007 would come back from the editor
    // as the number 7.
    case GX_CV_SHORT_TEXT: strText = "'" + CellText(c); break;
    default: strText = "Value?"; break;
    }
}

BOOL CGXFormulaSheet::GetShiftedFormula(DWORD nRow, DWORD nCol, long nRowOffset, long nColOffset, CString& strText)
{
    const GX_CELL* c = LookupCell(nRow, nCol);
    if (!c || !IsFormulaCell(c) || !c->formula)
        return FALSE;
    // The shift is made on a copy, so the cell's own formula stays as it is. One row down, "=A1+1"
    // gives "=A2+1".
    GX_FORMULA* f = GXCopyFormula(c->formula);
    GXShiftRelativeReferences(f, nRowOffset, nColOffset);
    strText = GXFormulaString(m_nEngine, f).c_str();
    GXFreeFormula(f);
    return TRUE;
}

BOOL CGXFormulaSheet::GetNumberRowCol(DWORD nRow, DWORD nCol, double& d)
{
    d = 0.0;
    GX_CELL* c = LookupCell(nRow, nCol);
    if (!c)
        return FALSE;
    CString unused;
    GetValueText(c, unused);  // brings a formula's value up to date
    // Checked after GetValueText, since the recalculation can change the kind. Texts, errors and
    // cells without a value answer FALSE with d at 0.
    if (GXCellKind(c) != GX_CV_NUMBER)
        return FALSE;
    d = c->value.number;
    return TRUE;
}

BOOL CGXFormulaSheet::GetValueRowCol(DWORD nRow, DWORD nCol, CString& strValue)
{
    GX_CELL* c = LookupCell(nRow, nCol);
    GetValueText(c, strValue);
    // TRUE says that the cell exists, not that it has a value: an empty cell that carries only a
    // style answers TRUE with an empty text.
    return c != nullptr;
}

BOOL CGXFormulaSheet::GetExpressionRowCol(DWORD nRow, DWORD nCol, CString& strText)
{
    GX_CELL* c = LookupCell(nRow, nCol);
    GetEditText(c, strText);
    return c != nullptr;
}

BOOL CGXFormulaSheet::ParseExpression(LPCTSTR pszFormula, GX_FORMULA& formula)
{
    // On success the formula's nodes belong to the caller, who frees them with GXFreeFormulaNodes
    // as ParseAndEvaluate does.
    return pszFormula && GXParseFormula(m_nEngine, pszFormula, &formula);
}

BOOL CGXFormulaSheet::EvaluateToText(CString& strOut, const GX_FORMULA& formula)
{
    strOut.Empty();
    // The formula belongs to no cell, so it is evaluated as if it stood in the first one, row 1
    // and engine column 0.
    GX_VALUE v = GXEvaluateFormula(m_nEngine, 1, 0, &formula, formula.root);
    BOOL ok = TRUE;
    switch (v.kind) {
    case GX_VAL_NUMBER: strOut = NumberText(v.u.number); break;
    case GX_VAL_STRING: strOut = v.u.text ? v.u.text : ""; break;
    case GX_VAL_CELL: {
        CString text;
        // A result that is a reference gives the text of its top left cell: for B2:C3, that of B2.
        // A position without a cell gives an empty text, as GetValueText accepts null.
        GetValueText(GXLookupCell(m_nEngine, GXRangeTop(v.u.range), GXRangeLeft(v.u.range)), text);
        strOut = text;
        break;
    }
    case GX_VAL_EMPTY: strOut = "#N/A"; break;
    default: ok = FALSE; break;
    }
    // Freed last, since the text above still belongs to the value until strOut has copied it.
    GXFreeValue(&v);
    return ok;
}

BOOL CGXFormulaSheet::ParseAndEvaluate(CString& strOut, LPCTSTR pszFormula)
{
    ResetError();
    GX_FORMULA f;
    if (!ParseExpression(pszFormula, f)) {
        char work[300];
        std::snprintf(work, sizeof(work), "ERROR: %s (Pos %d)", GXGetEngineErrorText(GXLastErrorNumber()),
                      GXLastErrorPosition());
        // After a parse error the message is returned in strOut together with FALSE. An evaluation
        // that gives no usable value returns FALSE as well, but with strOut empty.
        strOut = work;
        return FALSE;
    }
    const BOOL ok = EvaluateToText(strOut, f);
    GXFreeFormulaNodes(&f);
    return ok;
}

// ---- styles ------------------------------------------------------------------------------------

BOOL CGXFormulaSheet::StoreValueFromStyle(uint32_t row, uint32_t col, const CGXStyle& style, int nType)
{
    const DWORD nRow = row, nCol = col + 1;
    const CString& value = style.GetValue();
    // Type 1 is what GetStyleRowCol gives for a number. Its text is read as a plain C number, past
    // the typed-text readings of SetExpressionRowCol.
    if (style.GetValueType() == 1)
        return SetNumberRowCol(nRow, nCol, std::strtod(value, nullptr));
    // Only a value marked as entered is interpreted; with any other kind, "=A1" is stored as those
    // three characters.
    if (value.IsEmpty() || nType != GX_VALUE_ENTERED)
        return SetTextRowCol(nRow, nCol, value);
    return SetExpressionRowCol(nRow, nCol, value);
}

BOOL CGXFormulaSheet::StoreStyleRowCol(DWORD nRow, DWORD nCol, const CGXStyle* pStyle, int mt, int nType)
{
    // Headers, rows, columns and the table keep their styles in the plain store.
    if (nType == GX_ROWCOL_STYLE || nRow == 0 || nCol == 0)
        return CGXData::StoreStyleRowCol(nRow, nCol, pStyle, mt, nType);
    uint32_t row, col;
    if (!CellPos(nRow, nCol, row, col))
        return FALSE;
    m_nRows = std::max(m_nRows, nRow);
    m_nCols = std::max(m_nCols, nCol);

    GX_CELL* c = GXLookupCell(m_nEngine, row, col);
    const DWORD inc = pStyle ? pStyle->GetIncludeMask() : 0;
    const bool hasValue = pStyle && pStyle->GetIncludeValue();
    // True for an empty mask too. Such a store ends at the valueOnly return below unless the copy
    // mode has already deleted the cell.
    const bool valueOnly = (inc & ~GX_INCL_VALUE) == 0;
    auto deleteCell = [&]() {
        // The deletion is framed like a store, so undo can bring the cell back and its dependents
        // are recalculated. An empty position records nothing.
        if (GX_CELL* old = GXLookupCell(m_nEngine, row, col)) {
            BeforeStore(row, col);
            GXDeleteCell(m_nEngine, old);
            AfterStore(row, col);
        }
    };

    // Mode 4 acts like a null style: the cell goes, with its value and its own style.
    if (pStyle == nullptr || mt == 4) {
        deleteCell();
        return TRUE;
    }
    if (mt == gxCopy) {
        // A copy leaves just what it was given. With an empty mask that is nothing, so the cell
        // goes; with a value alone, the own style held so far has to be dropped.
        if (inc == 0) {
            deleteCell();
            return TRUE;
        }
        if (valueOnly && c && c->attached) {
            BeforeStore(row, col);
            // The attachment is taken off the cell first, so that the cell is not left pointing at
            // a deleted style.
            delete GXTakeAttached(c);
            AfterStore(row, col);
        }
    } else if (mt == gxExclude) {
        if (!c)
            return TRUE;
        // Excluding the value deletes a cell that has nothing else. With an attachment the cell is
        // only emptied, because its style must survive.
        if (hasValue) {
            if (!c->attached)
                deleteCell();
            else
                SetTextRowCol(nRow, nCol, "");
        }
    }
    BOOL ok = TRUE;
    if (mt != gxExclude && hasValue)
        ok = StoreValueFromStyle(row, col, *pStyle, nType);
    if (valueOnly)
        return ok;

    // Looked up again, since the steps above may have created, replaced or deleted the cell.
    c = GXLookupCell(m_nEngine, row, col);
    if (!c) {
        if (mt == gxExclude)
            return ok;
        SetTextRowCol(nRow, nCol, "");
        c = GXLookupCell(m_nEngine, row, col);
    } else if (!(mt != gxExclude && hasValue)) {
        // A value store has already recorded the old cell, so this is for changes without one.
        // CollectUndo is called in place of AfterStore: a style change alone notes no position for
        // recalculation.
        BeforeStore(row, col);  // a change of the own style alone
        CollectUndo(FALSE);
    }
    // The value lives in the engine cell, not in its own style.
    CGXStyle given(*pStyle);
    given.SetIncludeValue(FALSE);
    // An own style is merged with the given one in the caller's mode. Without one there is nothing
    // to exclude from, so only the other modes attach a new style.
    if (CGXStyle* own = CGXCellStyleAttachment::StyleOf(c)) {
        own->MergeStyle(given, mt);
    } else if (mt != gxExclude) {
        delete c->attached;
        c->attached = new CGXCellStyleAttachment(given);
    }
    return ok;
}

CGXStylesMap* CGXFormulaSheet::GridStylesMap() const
{
    // The parameter object registers itself under its data object.
    auto* param = static_cast<CGXGridParam*>(GXLookupRegisteredObject(this));
    // Null until GXRegisterFormulaSheet has paired this sheet with the grid's parameter object;
    // callers must cope with that.
    return param ? param->GetStylesMap() : nullptr;
}

void CGXFormulaSheet::ApplyConstraintStyle(CGXStyle& style)
{
    CGXStyle violation;
    // The red interior is the fallback. It is used as it stands without a styles map and
    // registered as the content of a new entry; a style already registered under the name replaces
    // it below.
    violation.SetInteriorColor(RGB(255, 0, 0));
    if (CGXStylesMap* map = GridStylesMap()) {
        // Id 0 is a valid id too: an entry counts when it carries the style's name resource.
        auto isViolationStyle = [map](WORD id) {
            UINT res = 0;
            return map->GetStyleName(id, res) != nullptr && res == GX_IDS_CONSTRAINT_VIOLATION;
        };
        // The cached id is checked on each call, because the sheet can come under another
        // parameter object with a different map. A stale id is looked up by resource, and the
        // style is registered only if that fails too.
        if (!isViolationStyle(m_nConstraintStyleId)) {
            m_nConstraintStyleId = map->GetStyleIdFromResourceId(GX_IDS_CONSTRAINT_VIOLATION);
            if (!isViolationStyle(m_nConstraintStyleId))
                m_nConstraintStyleId = map->RegisterStyleFromResource(GX_IDS_CONSTRAINT_VIOLATION, violation);
        }
        const CGXStyle* registered = nullptr;
        if (map->LookupStyle(m_nConstraintStyleId, registered) && registered)
            violation = *registered;
    }
    style.MergeStyle(violation, gxOverride);
}

BOOL CGXFormulaSheet::GetStyleRowCol(DWORD nRow, DWORD nCol, CGXStyle& style, int mt, int nType)
{
    if (nType == GX_ROWCOL_STYLE || nRow == 0 || nCol == 0)
        return CGXData::GetStyleRowCol(nRow, nCol, style, mt, nType);
    // A missing cell answers FALSE and leaves the caller's style untouched, in copy mode as well.
    GX_CELL* c = LookupCell(nRow, nCol);
    if (!c)
        return FALSE;
    if (const CGXStyle* own = CGXCellStyleAttachment::StyleOf(c)) {
        if (mt == gxCopy)
            style.CopyStyle(*own);
        else
            style.MergeStyle(*own, mt);
    } else if (mt == gxCopy) {
        // A copy must not leave the caller's earlier attributes standing when the cell has no own
        // style.
        style.Free();
    }
    CString text;
    if (nType == GX_VALUE_ENTERED) {
        GetEditText(c, text);
        style.SetValue(text);
        style.SetValueType(2);
    } else {
        GetValueText(c, text);
        style.SetValue(text);
        const uint32_t kind = GXCellKind(c);
        unsigned type = 3;
        // The cycle test comes before the kind, because such a cell can still be of the number
        // kind. Numbers answer type 1, texts, empty cells and N/A type 0, and the rest type 3.
        if (text == "Cycle!")
            type = 3;
        else if (kind == GX_CV_NUMBER)
            type = 1;
        else if (kind == GX_CV_NONE || kind == GX_CV_NA || kind == GX_CV_LONG_TEXT || kind == GX_CV_SHORT_TEXT)
            type = 0;
        style.SetValueType(type);
    }
    if (Sheet()->settings[GX_SET_CONSTRAINTS] && (c->flags & GX_CF_VIOLATED)) {
        ApplyConstraintStyle(style);
        // Reading a violating cell marks it as changed, so GetUpdateFlag answers TRUE for it
        // again.
        c->flags |= GX_CF_CHANGED;
    }
    return TRUE;
}

// ---- recalculation state and errors ---------------------------------------------------------------

BOOL CGXFormulaSheet::GetUpdateFlag(DWORD nRow, DWORD nCol)
{
    // The cells a store changes through their formulas are known only after the recalculation.
    if (RecalcPending())
        RecalcNow(FALSE);
    const GX_CELL* c = LookupCell(nRow, nCol);
    if (!c)
        return FALSE;
    // Either reason is enough: a formula that is still not current, or the changed flag.
    // SetUpdateFlag clears only the flag.
    return (GXCellType(c) == GX_CELL_FORMULA_REFS && !(c->flags & GX_CF_CURRENT)) || (c->flags & GX_CF_CHANGED);
}

GX_CELL* CGXFormulaSheet::SetUpdateFlag(DWORD nRow, DWORD nCol, BOOL bSet)
{
    GX_CELL* c = LookupCell(nRow, nCol);
    if (c) {
        if (bSet)
            c->flags |= GX_CF_CHANGED;
        else
            c->flags &= ~GX_CF_CHANGED;
    }
    return c;
}

void CGXFormulaSheet::AddRecalcRange(const CGXRange& range)
{
    CGXRange r(range);
    // Whole rows, columns or the table become plain cell limits within the sheet's size, which
    // counts as at least one row and one column.
    r.ExpandToCells(1, 1, std::max<DWORD>(GetRowCount(), 1), std::max<DWORD>(GetColCount(), 1));
    const DWORD top = std::max<DWORD>(r.top, 1), bottom = std::min<DWORD>(r.bottom, GX_MAX_ROW);
    // Columns go over to the engine's count: 2 to 4 become 1 to 3. The values are unsigned, so a
    // right edge of 0 is caught before 1 is subtracted, and the test below then drops the range.
    const DWORD left = std::max<DWORD>(r.left, 1) - 1, right = std::min<DWORD>(r.right == 0 ? 0 : r.right - 1, GX_MAX_COL);
    if (top > bottom || left > right || r.right == 0)
        return;
    GX_RANGE g = {};
    GXRangeSet(g, top, left, bottom, right);
    // The range waits in the engine; RecalcPending sees it there, so the next value read or Recalc
    // acts on it.
    GXAddChangedRange(m_nEngine, g);
}

void CGXFormulaSheet::Recalc(BOOL bForceAll)
{
    // Nothing stored and nothing marked: an ordinary recalculation would recompute every formula.
    if (!bForceAll && !RecalcPending())
        return;
    RecalcNow(bForceAll);
}

bool CGXFormulaSheet::RecalcPending() const
{
    // Work can wait in three places: the listed positions, the flag that replaces a long list, and
    // ranges given straight to the engine.
    return !m_changes.empty() || m_bManyChanges || Sheet()->changed != nullptr;
}

void CGXFormulaSheet::ResetError() { Sheet()->reportNext = 1; }

BOOL CGXFormulaSheet::GetError(CString& strMessage)
{
    GX_SHEET* s = Sheet();
    // Reading does not use the message up: it is answered again until ResetError.
    if (s->reportNext)
        return FALSE;
    strMessage = s->message;
    return TRUE;
}

// ---- undo ----------------------------------------------------------------------------------------

CGXUndoEngineCellsInfo* CGXFormulaSheet::TakeUndoInfo()
{
    // Ownership passes to the caller and the next recorded store starts a new record. Null when
    // nothing was collected.
    CGXUndoEngineCellsInfo* p = m_pUndoInfo;
    m_pUndoInfo = nullptr;
    return p;
}

BOOL CGXFormulaSheet::SetUndoRecording(BOOL bRecording)
{
    const BOOL old = m_bUndoRecording;
    m_bUndoRecording = bRecording;
    return old;
}

BOOL CGXFormulaSheet::UndoChanges(CObject* pRecord, BOOL bRecording, BOOL bSecondOnly)
{
    auto* rec = dynamic_cast<CGXUndoEngineCellsInfo*>(pRecord);
    // Refused before anything changes when the record is of another type, belongs to another sheet
    // or predates the last ClearEngine, since its cells no longer exist then.
    if (!rec || rec->m_nSheet != m_nSerial || rec->m_nEpoch != m_nEpoch)
        return FALSE;
    GX_SHEET* s = Sheet();
    Deferral d(m_nEngine);
    if (rec->m_bRecalc)
        GXAddChangedRange(m_nEngine, rec->m_range);

    // Each cell replaces the one at its position; a placeholder stands for an empty position.
    auto restore = [&](GX_CELL*& list) {
        GX_CELL* displaced = nullptr;
        while (list) {
            GX_CELL* c = list;
            list = c->next;
            c->next = nullptr;
            GX_CELL* cur = GXLookupCell(m_nEngine, c->row, c->col);
            GX_CELL* out = cur;
            if (cur) {
                GXRemoveCell(m_nEngine, cur);
            } else if (bRecording) {
                // The position is empty now, so a placeholder is noted for the reverse operation,
                // which has to empty it again.
                out = GXAllocCell(m_nEngine, 3);
                out->row = c->row;
                out->col = c->col;
            }
            if (out) {
                if (bRecording) {
                    // Pushing in front reverses the order, as the reverse operation needs. If the
                    // sheet shows 3 and the list reads 2, 1, the displaced cells end as 2, 3, and
                    // replaying them leaves 3 again.
                    out->next = displaced;
                    displaced = out;
                } else {
                    GXFreeCell(m_nEngine, out);
                }
            }
            if (GXCellType(c) == GX_CELL_PLACEHOLDER) {
                GXFreeCell(m_nEngine, c);
                continue;
            }
            c->flags |= GX_CF_CHANGED;
            // A formula comes back with the value it had when it was displaced, so it is marked
            // for computing anew.
            if (GXCellType(c) == GX_CELL_FORMULA_REFS) {
                c->flags |= GX_CF_DIRTY;
                c->flags &= ~GX_CF_CURRENT;
            }
            GXInsertCell(m_nEngine, c);
            NoteChange(c->row, c->col);
        }
        return displaced;
    };
    // The latest changes are undone first: what the recalculation displaced goes back before the
    // cells that the stores displaced.
    GX_CELL* second = restore(rec->m_pDisplaced);
    GX_CELL* first = bSecondOnly ? nullptr : restore(rec->m_pCells);
    // Positions emptied by a placeholder skip NoteChange, so the whole range is marked to reach
    // the formulas that refer to them.
    GXAddChangedRange(m_nEngine, rec->m_range);

    // Names the operation deleted come back; the restored formulas point at these records.
    while (rec->m_pNames) {
        GX_RANGE_NAME* n = rec->m_pNames;
        rec->m_pNames = n->next;
        // If the name has been defined again meanwhile, that definition stays. The old record is
        // kept on the retired list rather than freed, because restored formulas still point at it.
        if (GXFindRangeName(m_nEngine, n->name, nullptr)) {
            n->next = s->retiredNames;
            s->retiredNames = n;
        } else {
            GXAddRangeNameRecord(m_nEngine, n);
        }
    }
    if (bRecording) {
        // The record now holds what it displaced and serves for the opposite operation. With
        // bSecondOnly its list of stored cells was not touched and stays.
        rec->m_pDisplaced = second;
        if (!bSecondOnly)
            rec->m_pCells = first;
        rec->m_bRecalc = FALSE;
    }
    return TRUE;
}

// ---- range names -------------------------------------------------------------------------------

BOOL CGXFormulaSheet::SetRangeName(LPCTSTR pszName, LPCTSTR pszReference)
{
    GX_RANGE r;
    if (!pszName || !pszReference || !GXParseReference(pszReference, &r))
        return FALSE;
    return GXDefineRangeName(m_nEngine, pszName, r);
}

BOOL CGXFormulaSheet::GetRangeName(LPCTSTR pszName, CString& strReference)
{
    GX_RANGE r;
    // An unknown name leaves strReference as it was.
    if (!GXFindRangeName(m_nEngine, pszName, &r))
        return FALSE;
    const char* text = GXReferenceText(r);
    strReference = text ? text : "";
    return TRUE;
}

BOOL CGXFormulaSheet::DeleteRangeName(LPCTSTR pszName, CGXUndoEngineCellsInfo*& pUndoInfo, BOOL bRecording)
{
    GX_SHEET* s = Sheet();
    // The engine's own recording switch is set for this one call and put back before any return,
    // whatever the sheet's recording state.
    const uint32_t old = s->undoRecording;
    s->undoRecording = bRecording ? 1 : 0;
    const BOOL ok = GXDeleteRangeName(m_nEngine, pszName);
    s->undoRecording = old;
    if (!ok || !bRecording)
        return ok;
    // A record passed in by the caller is extended, otherwise a new one is handed out; either way
    // it belongs to the caller and not to the sheet's pending record.
    if (!pUndoInfo)
        pUndoInfo = new CGXUndoEngineCellsInfo(m_nSerial, m_nEpoch);
    if (GX_CELL* chain = s->undoCells) {
        // The formula cells displaced by the deletion go in front of those the record already
        // holds, the order that UndoChanges expects.
        pUndoInfo->m_range = Bounding(pUndoInfo->m_pCells ? &pUndoInfo->m_range : nullptr, chain);
        GX_CELL* tail = chain;
        while (tail->next)
            tail = tail->next;
        tail->next = pUndoInfo->m_pCells;
        pUndoInfo->m_pCells = chain;
        s->undoCells = nullptr;
    }
    // The deleted name travels with the record, and UndoChanges defines it again from there.
    if (GX_RANGE_NAME* n = s->savedNames) {
        s->savedNames = nullptr;
        n->next = pUndoInfo->m_pNames;
        pUndoInfo->m_pNames = n;
    }
    return ok;
}

// ---- settings ----------------------------------------------------------------------------------

void CGXFormulaSheet::SetIterationLimit(unsigned n) { GXSetSetting(m_nEngine, GX_SET_ITERATIONS, std::min(n, 100u)); }
// At 0, GetValueText shows "Cycle!" for cells in a cycle. The setter caps the limit, so 500 is
// passed on as 100.
unsigned CGXFormulaSheet::GetIterationLimit() const { return GXGetSetting(m_nEngine, GX_SET_ITERATIONS); }
void CGXFormulaSheet::SetBlanksAreZeros(BOOL b) { GXSetSetting(m_nEngine, GX_SET_BLANK_ZERO, b ? 1 : 0); }
BOOL CGXFormulaSheet::GetBlanksAreZeros() const { return GXGetSetting(m_nEngine, GX_SET_BLANK_ZERO) != 0; }
void CGXFormulaSheet::SetRecalcSuspended(BOOL b) { GXSetSetting(m_nEngine, GX_SET_SUSPENDED, b ? 1 : 0); }
BOOL CGXFormulaSheet::GetRecalcSuspended() const { return GXGetSetting(m_nEngine, GX_SET_SUSPENDED) != 0; }
void CGXFormulaSheet::SetAutoRecalc(BOOL b) { GXSetSetting(m_nEngine, GX_SET_AUTORECALC, b ? 1 : 0); }
BOOL CGXFormulaSheet::GetAutoRecalc() const { return GXGetSetting(m_nEngine, GX_SET_AUTORECALC) != 0; }
BOOL CGXFormulaSheet::GetConstraintCheck() const { return GXGetSetting(m_nEngine, GX_SET_CONSTRAINTS) != 0; }

void CGXFormulaSheet::SetConstraintCheck(BOOL b)
{
    GXSetSetting(m_nEngine, GX_SET_CONSTRAINTS, b ? 1 : 0);
    // Without a styles map nothing is registered here; GetStyleRowCol then applies the style
    // through the same method when it meets a violating cell.
    if (b) {
        CGXStyle scratch;
        ApplyConstraintStyle(scratch);  // registers the base style in the grid's map
    }
}

