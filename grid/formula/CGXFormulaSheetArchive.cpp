// The formula sheet's assignment from another data object and its archive form.
#include "CGXFormulaSheet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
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

[[noreturn]] void Refuse() { AfxThrowArchiveException(CArchiveException::badIndex); }

bool HasNul(const CString& s) { return std::strlen(s) != (size_t)s.GetLength(); }

// A text or formula exactly as the writer wrote it: one that the sheet could only keep cut, or
// that a NUL would cut, refuses the archive. The string is read in pieces, so a damaged length
// costs no more memory than the archive's own bytes.
CString ReadWhole(CArchive& ar, size_t limit)
{
    CString s;
    ar >> s;
    if ((size_t)s.GetLength() > limit || HasNul(s))
        Refuse();
    return s;
}

bool IsFormulaType(BYTE type) { return type == GX_CELL_FORMULA_REFS || type == GX_CELL_FORMULA; }

// Length of the name of a "name=reference" entry, 0 when the entry has none.
int NameLength(const CString& entry)
{
    const int eq = entry.Find('=');
    return eq > 0 ? eq : 0;
}

// Defines each name whose reference parses.
void DefineNames(int h, const CStringArray& names)
{
    for (int i = 0; i < names.GetSize(); i++) {
        const CString& entry = names.GetAt(i);
        const int n = NameLength(entry);
        GX_RANGE r;
        if (n && GXParseReference(entry.Mid(n + 1), &r))
            GXDefineRangeName(h, entry.Left(n), r);
    }
}

// An engine of its own that holds the loaded names, made on first need.
class NamesEngine {
public:
    explicit NamesEngine(const CStringArray& names) : m_names(names) {}
    ~NamesEngine()
    {
        if (m_h)
            GXDeleteFormulaEngine(m_h);
    }
    NamesEngine(const NamesEngine&) = delete;
    NamesEngine& operator=(const NamesEngine&) = delete;
    int Handle()
    {
        if (!m_h) {
            m_h = GXCreateFormulaEngine();
            DefineNames(m_h, m_names);
        }
        return m_h;
    }

private:
    const CStringArray& m_names;
    int m_h = 0;
};

// A formula that does not parse becomes a text holding it; one too long for a text refuses the
// archive. Names decide whether a formula parses, so it is tried before the sheet changes.
void CheckUnparsedFormulas(const std::vector<LoadedCell>& cells, const CStringArray& names)
{
    NamesEngine engine(names);
    for (const LoadedCell& c : cells) {
        if (!IsFormulaType(c.type) || (size_t)c.formula.GetLength() <= GX_STORED_TEXT_MAX)
            continue;
        GX_FORMULA f;
        if (!GXParseFormula(engine.Handle(), c.formula, &f))
            Refuse();
        GXFreeFormulaNodes(&f);
    }
}

}  // namespace

void CGXFormulaSheet::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        SerializeStore(ar);
    else
        SerializeLoad(ar);
}

namespace {
// The cells in the order and with the types a load gives them, so that a loaded sheet stores the
// same bytes: a formula whose references all became the error literal stays among the referring
// formulas until it is stored again, but a load puts it with the formulas without references.
struct ArchivedCell {
    int pool;
    GX_CELL* c;
    uint32_t type;
};
std::vector<ArchivedCell> ArchivedCells(GX_SHEET* s)
{
    std::vector<ArchivedCell> out;
    for (int pool = 1; pool <= 3; ++pool)
        for (GX_CELL* c : GXPoolCells(s, pool)) {
            if (GXCellType(c) == GX_CELL_FORMULA_REFS && c->formula && !GXHasReferences(c->formula))
                out.push_back({1, c, GX_CELL_FORMULA});
            else
                out.push_back({pool, c, GXCellType(c)});
        }
    std::sort(out.begin(), out.end(), [](const ArchivedCell& a, const ArchivedCell& b) {
        return std::make_tuple(a.pool, a.c->row, a.c->col) < std::make_tuple(b.pool, b.c->row, b.c->col);
    });
    return out;
}
} // namespace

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

    // Values are written current: edits whose dependents are not recalculated yet are taken in
    // first (their cells still look current).
    bool stale = !m_changes.empty() || m_bManyChanges;
    for (GX_CELL* c : SortedPoolCells(s, 2))
        stale = stale || (GXCellType(c) == GX_CELL_FORMULA_REFS && !(c->flags & GX_CF_CURRENT));
    if (stale)
        RecalcNow(FALSE);
    for (const ArchivedCell& a : ArchivedCells(s)) {
        GX_CELL* c = a.c;
        const uint32_t kind = GXCellKind(c);
        ar << (BYTE)1 << (BYTE)a.type << (BYTE)kind << (BYTE)((c->flags >> 15) & 0xFF);
        ar << (DWORD)c->row << (DWORD)c->col;
        ar << static_cast<const CObject*>(CGXCellStyleAttachment::StyleOf(c));
        if (a.type == GX_CELL_PLACEHOLDER)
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
    for (int i = 0; i < names.GetSize(); i++)
        if (HasNul(names.GetAt(i)) || NameLength(names.GetAt(i)) > (int)GX_NAME_MAX)
            Refuse();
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
            if (IsFormulaType(c.type))
                c.formula = ReadWhole(ar, SIZE_MAX);  // formulas have no length limit
            switch (c.kind) {
            case GX_CV_ERROR: ar >> c.error; break;
            case GX_CV_NUMBER: ar >> c.number; break;
            case GX_CV_LONG_TEXT:
            case GX_CV_SHORT_TEXT: c.text = ReadWhole(ar, GX_STORED_TEXT_MAX); break;
            default: break;
            }
        }
        cells.push_back(std::move(c));
    }
    CheckUnparsedFormulas(cells, names);

    // Everything read: replace the content.
    ClearEngine();
    CGXData::DeleteContents();
    CGXData::Assign(data);
    GX_SHEET* s = Sheet();
    for (size_t i = 0; i < 5; ++i)
        s->settings[kArchivedSettings[i]] =
            kArchivedSettings[i] == GX_SET_ITERATIONS ? std::min<WORD>(settings[i], 100) : (settings[i] ? 1 : 0);
    DefineNames(m_nEngine, names);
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
        const bool isFormula = IsFormulaType(lc.type);
        const bool parsed = isFormula && !lc.formula.IsEmpty() && GXParseFormula(m_nEngine, lc.formula, &f);
        GX_CELL* c;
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
            GXSetCellText(c, lc.formula);
        } else if (lc.kind == GX_CV_LONG_TEXT || lc.kind == GX_CV_SHORT_TEXT) {
            GXSetCellText(c, lc.text);
        } else {
            GX_VALUE v = {};
            v.kind = (int32_t)lc.kind;
            v.u.number = lc.number;
            GXSetCellValue(c, &v);
            if (lc.kind == GX_CV_ERROR) {
                c->value.error.number = lc.error;
                c->value.error.extra = 0;
            }
        }
        c->flags |= (uint32_t)lc.bits << 15;
        c->row = lc.row;
        c->col = lc.col;
        if (lc.style)
            c->attached = new CGXCellStyleAttachment(*lc.style);
        if (old)
            GXDeleteCell(m_nEngine, old);
        GXInsertCell(m_nEngine, c);
        // Values are recomputed rather than trusted; with recalculation suspended nothing would
        // recompute them, so a value stored as current stays so (and is stored so again).
        if (GXCellType(c) == GX_CELL_FORMULA_REFS) {
            if (!(s->settings[GX_SET_SUSPENDED] && (c->flags & GX_CF_CURRENT))) {
                c->flags |= GX_CF_DIRTY;
                c->flags &= ~GX_CF_CURRENT;
            }
        } else if (GXCellType(c) == GX_CELL_FORMULA) {
            GXRecalcCell(m_nEngine, c);
        }
    }
    m_bManyChanges = true;
}
