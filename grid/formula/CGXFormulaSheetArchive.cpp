// The formula sheet's assignment from another data object and its archive form.
#include "CGXFormulaSheet.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "CGXCellStyleAttachment.h"
#include "GXOwnedObject.h"
#include "GXSheetCells.h"

using namespace gxsheet;

// ---- assignment ---------------------------------------------------------------------------------------

CGXData& CGXFormulaSheet::Assign(const CGXData& src)
{
    if (&src == this)
        return *this;
    ClearEngine();
    CGXData::Assign(src);
    if (const auto* fs = dynamic_cast<const CGXFormulaSheet*>(&src)) {
        GX_SHEET* from = fs->Sheet();
        GX_SHEET* to = Sheet();
        Deferral d(m_nEngine);
        for (GX_RANGE_NAME* n = from->names; n; n = n->next)
            GXDefineRangeName(m_nEngine, n->name, n->range);
        for (int pool = 1; pool <= 3; ++pool) {
            for (GX_CELL* c : SortedPoolCells(from, pool)) {
                GX_CELL* k = GXCopyCell(m_nEngine, c);
                // Named references must point at this sheet's name records.
                for (uint16_t i = 0; k->formula && i < k->formula->count; ++i) {
                    GX_NODE& nd = k->formula->nodes[i];
                    if ((nd.kind == GX_NODE_NAMED_CELL || nd.kind == GX_NODE_NAMED_RANGE) && nd.u.name)
                        nd.u.name = GXFindRangeName(m_nEngine, nd.u.name->name, nullptr);
                }
                GXInsertCell(m_nEngine, k);
            }
        }
        for (int i = 0; i < GX_SET_COUNT; ++i)
            to->settings[i] = from->settings[i];
        return *this;
    }
    // A plain store: each cell's value moves into the engine, the rest of its style with it.
    for (int r = 1; r < m_apapCellStyle.GetSize(); r++) {
        CGXStylePtrArray* pRow = m_apapCellStyle.GetRowAt(r);
        for (int c = 1; pRow && c < pRow->GetSize(); c++) {
            CGXStyle* pStyle = pRow->GetStyleAt(c);
            if (!pStyle)
                continue;
            std::unique_ptr<CGXStyle> owned(pStyle);
            pRow->SetAt(c, nullptr);
            uint32_t row, col;
            if (!CellPos((DWORD)r, (DWORD)c, row, col))
                continue;
            if (pStyle->GetIncludeValue()) {
                if (pStyle->GetValueType() == 0)
                    SetTextRowCol((DWORD)r, (DWORD)c, pStyle->GetValue());
                else
                    SetExpressionRowCol((DWORD)r, (DWORD)c, pStyle->GetValue());
            }
            pStyle->SetIncludeValue(FALSE);
            if (pStyle->GetIncludeMask() == 0)
                continue;
            GX_CELL* cell = GXLookupCell(m_nEngine, row, col);
            if (!cell) {
                SetTextRowCol((DWORD)r, (DWORD)c, "");
                cell = GXLookupCell(m_nEngine, row, col);
            }
            delete cell->attached;
            cell->attached = new CGXCellStyleAttachment(*pStyle);
        }
    }
    return *this;
}

// ---- archive form ---------------------------------------------------------------------------------------

namespace {

const uint32_t kTextLimit = GX_TEXT_MAX;  // longest formula or text an archive may bring in

const GXSetting kArchivedSettings[] = {GX_SET_ITERATIONS, GX_SET_BLANK_ZERO, GX_SET_SUSPENDED, GX_SET_AUTORECALC,
                                       GX_SET_CONSTRAINTS};

// One cell as read from an archive, checked before anything of the sheet is replaced.
struct LoadedCell {
    BYTE type = 0, kind = 0, bits = 0;
    DWORD row = 0, col = 0;
    std::unique_ptr<CGXStyle> style;
    CString formula;
    WORD error = 0;
    double number = 0;
    CString text;
};

CString Cut(const CString& s)
{
    return s.GetLength() > (int)kTextLimit ? s.Left((int)kTextLimit) : s;
}

[[noreturn]] void Refuse() { AfxThrowArchiveException(CArchiveException::badIndex); }

}  // namespace

void CGXFormulaSheet::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        SerializeStore(ar);
    else
        SerializeLoad(ar);
}

void CGXFormulaSheet::SerializeStore(CArchive& ar)
{
    GX_SHEET* s = Sheet();
    ar << (WORD)1;
    CGXData::Serialize(ar);
    for (GXSetting k : kArchivedSettings)
        ar << (WORD)std::min<uint32_t>(s->settings[k], 0xFFFF);
    CStringArray names;
    for (GX_RANGE_NAME* n = s->names; n; n = n->next) {
        const char* ref = GXReferenceText(n->range);
        names.Add(CString(n->name) + "=" + (ref ? ref : ""));
    }
    names.Serialize(ar);

    // Values are written current.
    for (GX_CELL* c : SortedPoolCells(s, 2))
        if (GXCellType(c) == GX_CELL_FORMULA_REFS && !(c->flags & GX_CF_CURRENT)) {
            RecalcNow(FALSE);
            break;
        }
    for (int pool = 1; pool <= 3; ++pool) {
        for (GX_CELL* c : SortedPoolCells(s, pool)) {
            const uint32_t type = GXCellType(c), kind = GXCellKind(c);
            ar << (BYTE)1 << (BYTE)type << (BYTE)kind << (BYTE)((c->flags >> 15) & 0xFF);
            ar << (DWORD)c->row << (DWORD)c->col;
            ar << static_cast<const CObject*>(CGXCellStyleAttachment::StyleOf(c));
            if (type == GX_CELL_PLACEHOLDER)
                continue;
            if (IsFormulaCell(c))
                ar << CString(c->formula ? GXFormulaString(m_nEngine, c->formula).c_str() : "");
            switch (kind) {
            case GX_CV_ERROR: ar << (WORD)c->value.error.number; break;
            case GX_CV_NUMBER: ar << c->value.number; break;
            case GX_CV_LONG_TEXT:
            case GX_CV_SHORT_TEXT: ar << CellText(c); break;
            default: break;
            }
        }
    }
    ar << (BYTE)0;
}

void CGXFormulaSheet::SerializeLoad(CArchive& ar)
{
    WORD version = 0;
    ar >> version;
    if (version != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    CGXData data;
    data.Serialize(ar);
    WORD settings[5];
    for (WORD& w : settings)
        ar >> w;
    CStringArray names;
    names.Serialize(ar);
    std::vector<LoadedCell> cells;
    for (;;) {
        BYTE tag;
        ar >> tag;
        if (tag == 0)
            break;
        if (tag != 1)
            Refuse();
        LoadedCell c;
        ar >> c.type >> c.kind >> c.bits >> c.row >> c.col;
        // Positions outside the engine would index past its count arrays.
        if (c.row < 1 || c.row > GX_MAX_ROW || c.col > GX_MAX_COL || c.type > GX_CELL_FORMULA || c.kind > GX_CV_SHORT_TEXT)
            Refuse();
        c.style.reset(GX_READ_OWNED(CGXStyle, ar));
        if (c.type != GX_CELL_PLACEHOLDER) {
            if (c.type == GX_CELL_FORMULA_REFS || c.type == GX_CELL_FORMULA) {
                ar >> c.formula;
                c.formula = Cut(c.formula);
            }
            switch (c.kind) {
            case GX_CV_ERROR: ar >> c.error; break;
            case GX_CV_NUMBER: ar >> c.number; break;
            case GX_CV_LONG_TEXT:
            case GX_CV_SHORT_TEXT:
                ar >> c.text;
                c.text = Cut(c.text);
                break;
            default: break;
            }
        }
        cells.push_back(std::move(c));
    }

    // Everything read: replace the content.
    ClearEngine();
    CGXData::DeleteContents();
    CGXData::Assign(data);
    GX_SHEET* s = Sheet();
    for (size_t i = 0; i < 5; ++i)
        s->settings[kArchivedSettings[i]] =
            kArchivedSettings[i] == GX_SET_ITERATIONS ? std::min<WORD>(settings[i], 100) : (settings[i] ? 1 : 0);
    for (int i = 0; i < names.GetSize(); i++) {
        const CString& entry = names.GetAt(i);
        const int eq = entry.Find('=');
        GX_RANGE r;
        if (eq > 0 && GXParseReference(entry.Mid(eq + 1), &r))
            GXDefineRangeName(m_nEngine, entry.Left(eq), r);
    }
    Deferral d(m_nEngine);
    for (LoadedCell& lc : cells) {
        GX_CELL* old = GXLookupCell(m_nEngine, lc.row, lc.col);
        if (lc.type == GX_CELL_PLACEHOLDER) {
            if (old)
                continue;
            GX_CELL* p = GXPlaceholder(m_nEngine, lc.row, lc.col);
            if (lc.style)
                p->attached = new CGXCellStyleAttachment(*lc.style);
            continue;
        }
        GX_FORMULA f;
        const bool isFormula = lc.type == GX_CELL_FORMULA_REFS || lc.type == GX_CELL_FORMULA;
        const bool parsed = isFormula && !lc.formula.IsEmpty() && GXParseFormula(m_nEngine, lc.formula, &f);
        GX_CELL* c;
        GX_VALUE v = {};
        if (parsed) {
            // The pool follows the formula itself, not the type the archive claims.
            const bool refs = GXHasReferences(&f) != 0;
            c = GXAllocCell(m_nEngine, refs ? 2 : 1);
            c->flags |= refs ? GX_CELL_FORMULA_REFS : GX_CELL_FORMULA;
            c->formula = static_cast<GX_FORMULA*>(GXAlloc(sizeof(GX_FORMULA)));
            *c->formula = f;
        } else {
            c = GXAllocCell(m_nEngine, 1);
            c->flags |= isFormula ? (uint32_t)GX_CELL_TEXT : (uint32_t)lc.type;
        }
        if (isFormula && !parsed) {
            v.kind = GX_CV_LONG_TEXT;
            v.u.text = const_cast<char*>((const char*)lc.formula);
        } else {
            v.kind = (int32_t)lc.kind;
            if (lc.kind == GX_CV_NUMBER)
                v.u.number = lc.number;
            else if (lc.kind == GX_CV_LONG_TEXT || lc.kind == GX_CV_SHORT_TEXT) {
                v.kind = GX_CV_LONG_TEXT;
                v.u.text = const_cast<char*>((const char*)lc.text);
            }
        }
        GXSetCellValue(c, &v);
        if (lc.kind == GX_CV_ERROR && !(isFormula && !parsed)) {
            c->value.error.number = lc.error;
            c->value.error.extra = 0;
        }
        c->flags |= (uint32_t)lc.bits << 15;
        c->row = lc.row;
        c->col = lc.col;
        if (lc.style)
            c->attached = new CGXCellStyleAttachment(*lc.style);
        if (old)
            GXDeleteCell(m_nEngine, old);
        GXInsertCell(m_nEngine, c);
        // Values are recomputed rather than trusted.
        if (GXCellType(c) == GX_CELL_FORMULA_REFS) {
            c->flags |= GX_CF_DIRTY;
            c->flags &= ~GX_CF_CURRENT;
        } else if (GXCellType(c) == GX_CELL_FORMULA) {
            GXRecalcCell(m_nEngine, c);
        }
    }
    m_bManyChanges = true;
}
