// Range names and structural edits: inserting, removing and moving rows and columns, moving
// and copying blocks of cells, with the references in formulas following their cells.
#include <algorithm>
#include <cstring>
#include <vector>

#include "GXEngine.h"
#include "GXEngineState.h"

namespace {

bool NameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
bool NameChar(char c) { return NameStart(c) || (c >= '0' && c <= '9') || c == '.'; }

bool SameName(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
        if (x == 0) return true;
    }
}

void FreeNameRecord(GX_RANGE_NAME* r)
{
    if (!r) return;
    GXFree(r->name);
    GXFree(r);
}

bool InSheet(int64_t row, int64_t col)
{
    return row >= 1 && row <= GX_MAX_ROW && col >= 0 && col <= GX_MAX_COL;
}

bool ValidRange(const GX_RANGE& r)
{
    return GXRangeTop(r) >= 1 && GXRangeBottom(r) <= GX_MAX_ROW && GXRangeTop(r) <= GXRangeBottom(r) &&
           GXRangeLeft(r) <= GXRangeRight(r) && GXRangeRight(r) <= GX_MAX_COL;
}

// A reference leaf becomes the error literal; its link1 stays, as it may chain the dependency list.
void MakeErrorNode(GX_NODE& n, bool keepChain = true)
{
    uint8_t flags = n.flags & GX_NF_PAREN;
    uint16_t chain = keepChain ? n.link1 : GX_NO_NODE;
    std::memset(&n, 0, sizeof(n));
    n.kind = GX_NODE_OPERATOR;
    n.flags = flags;
    n.link0 = GX_NO_NODE;
    n.link1 = chain;
    n.u.op = GX_OP_ERROR;
}

// A ".." between a reference and a name or call cannot hold an error literal as an operand (its
// text would not read back): the whole range becomes the error literal.
void FixRangeOperators(GX_FORMULA* f)
{
    for (uint16_t i = 0; i < f->count; ++i) {
        GX_NODE& n = f->nodes[i];
        if (n.kind != GX_NODE_OPERATOR || n.u.op != GX_OP_RANGE)
            continue;
        for (uint16_t link : {n.link0, n.link1}) {
            if (link < f->count && f->nodes[link].kind == GX_NODE_OPERATOR && f->nodes[link].u.op == GX_OP_ERROR) {
                MakeErrorNode(n, false);
                break;
            }
        }
    }
}

// After a name's nodes became plain references, a ".." of two cells is the range they span
// (as the parser would have built it) and a ".." with a block operand is the error literal:
// either way the formula's text reads back as the same tree.
void NormalizeRangeOperators(GX_FORMULA* f)
{
    for (uint16_t i = 0; i < f->count; ++i) {
        GX_NODE& n = f->nodes[i];
        if (n.kind != GX_NODE_OPERATOR || n.u.op != GX_OP_RANGE || n.link0 >= f->count || n.link1 >= f->count)
            continue;
        const GX_NODE& a = f->nodes[n.link0];
        const GX_NODE& b = f->nodes[n.link1];
        if (a.kind == GX_NODE_CELL && b.kind == GX_NODE_CELL) {
            GX_RANGE r = {};
            GXRangeSet(r, GXRangeTop(a.u.range), GXRangeLeft(a.u.range), GXRangeTop(b.u.range), GXRangeLeft(b.u.range));
            r.w[2] |= a.u.range.w[2] & (GX_R_ROW1_ABS | GX_R_COL1_ABS);
            if (b.u.range.w[2] & GX_R_ROW1_ABS) r.w[2] |= GX_R_ROW2_ABS;
            if (b.u.range.w[2] & GX_R_COL1_ABS) r.w[2] |= GX_R_COL2_ABS;
            GXNormalizeRange(r);
            uint8_t flags = n.flags & GX_NF_PAREN;
            std::memset(&n, 0, sizeof(n));
            n.kind = GX_NODE_RANGE;
            n.flags = flags;
            n.link0 = n.link1 = GX_NO_NODE;
            n.u.range = r;
        } else if (a.kind == GX_NODE_RANGE || b.kind == GX_NODE_RANGE) {
            MakeErrorNode(n, false);
        }
    }
}

// Sets a node's corners, or turns it into the error literal when they leave the sheet.
void SetCorners(GX_FORMULA* f, GX_NODE& n, int64_t r1, int64_t c1, int64_t r2, int64_t c2)
{
    if (!InSheet(r1, c1) || !InSheet(r2, c2)) {
        MakeErrorNode(n);
        FixRangeOperators(f);
        return;
    }
    GXRangeSet(n.u.range, static_cast<uint32_t>(r1), static_cast<uint32_t>(c1), static_cast<uint32_t>(r2),
               static_cast<uint32_t>(c2));
    GXNormalizeRange(n.u.range);
}

void MarkDirty(GX_CELL* c)
{
    c->flags |= GX_CF_DIRTY;
    c->flags &= ~GX_CF_CURRENT;
}

void RecordForUndo(GX_SHEET* s, int h, const GX_CELL* c)
{
    GX_CELL* copy = GXCopyCell(h, c);
    copy->next = s->undoCells;
    s->undoCells = copy;
}

std::vector<GX_CELL*> CellsIn(int h, const GX_RANGE& r, int mask)
{
    std::vector<GX_CELL*> out;
    GX_ITERATOR it;
    GXIterStart(h, r, mask, &it);
    while (GX_CELL* c = GXIterNext(&it))
        out.push_back(c);
    return out;
}

// Stores a cell at its (already set) position, replacing a cell there.
void Place(int h, GX_CELL* c)
{
    if (GX_CELL* old = GXLookupCell(h, c->row, c->col))
        GXDeleteCell(h, old);
    GXInsertCell(h, c);
}

bool IsPlainRef(const GX_NODE& n) { return n.kind == GX_NODE_CELL || n.kind == GX_NODE_RANGE; }

}  // namespace

std::vector<GX_CELL*> GXPoolCells(GX_SHEET* s, int pool)
{
    std::vector<GX_CELL*> out;
    GX_ITERATOR it;
    GXIterPoolStart(&s->pools[pool - 1], &it);
    while (GX_CELL* c = GXIterNext(&it))
        if (c->flags & GX_CF_IN_TABLE)
            out.push_back(c);
    return out;
}

// ---- range names ----------------------------------------------------------------------------

int GXDefineRangeName(int h, const char* name, const GX_RANGE& range)
{
    if (name == nullptr)
        return 0;
    char copy[GX_NAME_MAX + 1];
    std::strncpy(copy, name, GX_NAME_MAX);
    copy[GX_NAME_MAX] = 0;
    if (!NameStart(copy[0]))
        return 0;
    for (const char* p = copy + 1; *p; ++p)
        if (!NameChar(*p))
            return 0;
    GX_SHEET* s = GXGetSheet(h);
    s->modified = 1;
    GX_RANGE_NAME** tail = &s->names;
    for (GX_RANGE_NAME* r = s->names; r; r = r->next) {
        if (SameName(r->name, copy)) {
            r->range = range;
            return 1;
        }
        tail = &r->next;
    }
    GX_RANGE_NAME* rec = static_cast<GX_RANGE_NAME*>(GXAlloc(sizeof(GX_RANGE_NAME)));
    rec->name = GXStrDup(copy);
    rec->range = range;
    *tail = rec;
    return 1;
}

GX_RANGE_NAME* GXFindRangeName(int h, const char* name, GX_RANGE* out)
{
    if (name == nullptr)
        return nullptr;
    for (GX_RANGE_NAME* r = GXGetSheet(h)->names; r; r = r->next)
        if (SameName(r->name, name)) {
            if (out)
                *out = r->range;
            return r;
        }
    return nullptr;
}

int GXDeleteRangeName(int h, const char* name)
{
    GX_SHEET* s = GXGetSheet(h);
    GX_RANGE_NAME* rec = GXFindRangeName(h, name, nullptr);
    if (!rec)
        return 0;
    for (int pool = 1; pool <= 2; ++pool) {
        for (GX_CELL* c : GXPoolCells(s, pool)) {
            GX_FORMULA* f = c->formula;
            if (!f)
                continue;
            bool recorded = false;
            bool converted = false;
            for (uint16_t i = 0; i < f->count; ++i) {
                GX_NODE& n = f->nodes[i];
                if ((n.kind != GX_NODE_NAMED_CELL && n.kind != GX_NODE_NAMED_RANGE) || n.u.name != rec)
                    continue;
                converted = true;
                if (s->undoRecording && !recorded) {
                    RecordForUndo(s, h, c);
                    recorded = true;
                }
                n.kind = GXRangeIsSingle(rec->range) ? GX_NODE_CELL : GX_NODE_RANGE;
                n.u.range = rec->range;
            }
            if (converted)
                NormalizeRangeOperators(f);
        }
    }
    GX_RANGE_NAME** pp = &s->names;
    while (*pp != rec)
        pp = &(*pp)->next;
    *pp = rec->next;
    rec->next = nullptr;
    // Cells parked for undo may still point at a deleted record: it is retired, not freed,
    // until the sheet is cleared.
    if (s->undoRecording) {
        if (s->savedNames) {
            s->savedNames->next = s->retiredNames;
            s->retiredNames = s->savedNames;
        }
        s->savedNames = rec;
    } else {
        rec->next = s->retiredNames;
        s->retiredNames = rec;
    }
    s->modified = 1;
    return 1;
}

int GXAddRangeNameRecord(int h, GX_RANGE_NAME* rec)
{
    if (!rec)
        return 0;
    GX_SHEET* s = GXGetSheet(h);
    if (s->savedNames == rec)
        s->savedNames = nullptr;
    rec->next = s->names;
    s->names = rec;
    return 1;
}

void GXFreeRangeNames(int h)
{
    GX_SHEET* s = GXGetSheet(h);
    while (s->retiredNames) {
        GX_RANGE_NAME* n = s->retiredNames->next;
        FreeNameRecord(s->retiredNames);
        s->retiredNames = n;
    }
    while (s->names) {
        GX_RANGE_NAME* n = s->names->next;
        FreeNameRecord(s->names);
        s->names = n;
    }
}

// ---- moving blocks ----------------------------------------------------------------------------

GX_RANGE GXMakeDestinationRange(const GX_RANGE& src, uint32_t row, uint32_t col)
{
    uint64_t lastRow = static_cast<uint64_t>(row) + (GXRangeBottom(src) - GXRangeTop(src));
    uint64_t lastCol = static_cast<uint64_t>(col) + (GXRangeRight(src) - GXRangeLeft(src));
    if (lastRow > GX_MAX_ROW) lastRow = GX_MAX_ROW;
    if (lastCol > GX_MAX_COL) lastCol = GX_MAX_COL;
    GX_RANGE r = {};
    GXRangeSet(r, row, col, static_cast<uint32_t>(lastRow), static_cast<uint32_t>(lastCol));
    r.w[2] |= src.w[2] & GX_R_SINGLE;
    return r;
}

namespace {

void GXShiftRangeNames(GX_SHEET* s, const GX_RANGE& src, int64_t dr, int64_t dc)
{
    auto shiftRow = [&](int64_t v) { v += dr; return v < 1 ? 1 : (v > GX_MAX_ROW ? GX_MAX_ROW : v); };
    auto shiftCol = [&](int64_t v) { v += dc; return v < 0 ? 0 : (v > GX_MAX_COL ? GX_MAX_COL : v); };
    for (GX_RANGE_NAME* n = s->names; n; n = n->next) {
        int64_t r1 = GXRangeTop(n->range), c1 = GXRangeLeft(n->range);
        int64_t r2 = GXRangeBottom(n->range), c2 = GXRangeRight(n->range);
        bool in1 = GXRangeContains(src, static_cast<uint32_t>(r1), static_cast<uint32_t>(c1));
        bool in2 = GXRangeContains(src, static_cast<uint32_t>(r2), static_cast<uint32_t>(c2));
        if (in1) { r1 = shiftRow(r1); c1 = shiftCol(c1); }
        if (in2) { r2 = shiftRow(r2); c2 = shiftCol(c2); }
        if (in1 || in2) {
            GXRangeSet(n->range, static_cast<uint32_t>(r1), static_cast<uint32_t>(c1), static_cast<uint32_t>(r2),
                       static_cast<uint32_t>(c2));
            GXNormalizeRange(n->range);
        }
    }
}

}  // namespace

namespace {

// Where one reference goes in a move of src by (dr, dc); removed, when given, holds the lines an
// edit took out. Inserts and removals move each corner by itself, as range names do, so a range
// spanning the edited lines grows or shrinks; a block move shifts only what lies wholly inside it,
// and a reference to cells it overwrites (wholly in the destination, not moving) becomes the error
// literal.
// A reference into removed lines names nothing any more: it becomes the error literal, as one pushed
// off the sheet does (a range loses the removed lines at its ends, and goes when nothing is left).
struct Adjustment {
    bool touched = false;  // the formula's value may change: its cell becomes dirty
    bool record = false;   // the inverse edit cannot bring it back: undo keeps a copy
    bool set = false;
    int64_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
};

Adjustment AdjustReference(const GX_RANGE& ref, const GX_RANGE& src, const GX_RANGE& dest, int64_t dr,
                           int64_t dc, const GX_RANGE* removed, bool structural)
{
    Adjustment a;
    a.r1 = GXRangeTop(ref);
    a.c1 = GXRangeLeft(ref);
    a.r2 = GXRangeBottom(ref);
    a.c2 = GXRangeRight(ref);
    auto in = [](const GX_RANGE& r, int64_t row, int64_t col) {
        return GXRangeContains(r, static_cast<uint32_t>(row), static_cast<uint32_t>(col));
    };
    bool src1 = in(src, a.r1, a.c1), src2 = in(src, a.r2, a.c2);
    bool dest1 = in(dest, a.r1, a.c1), dest2 = in(dest, a.r2, a.c2);
    if (src1 && src2) {
        a.r1 += dr; a.c1 += dc; a.r2 += dr; a.c2 += dc;
        a.touched = a.set = true;
        return a;
    }
    if (!structural) {
        a.touched = a.record = dest1 || dest2;
        // What lay wholly where the block lands is overwritten: nothing holds it any more, and
        // the moved-in cells must not stand in for it.
        if (dest1 && dest2) {
            a.set = true;
            a.r1 = -1;
        }
        return a;
    }
    bool gone1 = removed && in(*removed, a.r1, a.c1), gone2 = removed && in(*removed, a.r2, a.c2);
    if (!(src1 || src2 || dest1 || dest2 || gone1 || gone2))
        return a;
    // Only removed lines are beyond what the opposite edit gives back: a range an insert grew
    // shrinks again by the removal that undoes it (a copy would be put back before that removal
    // moved it, and stay as a stray cell).
    a.touched = a.set = true;
    a.record = gone1 || gone2;
    if (src1) { a.r1 += dr; a.c1 += dc; }
    if (src2) {
        // A range reaching to the sheet's end keeps reaching there, as a name does.
        a.r2 = std::min<int64_t>(a.r2 + dr, GX_MAX_ROW);
        a.c2 = std::min<int64_t>(a.c2 + dc, GX_MAX_COL);
    }
    if (gone1 || gone2) {
        bool rows = GXRangeLeft(*removed) == 0 && GXRangeRight(*removed) == GX_MAX_COL;
        int64_t& first = rows ? a.r1 : a.c1;
        int64_t& last = rows ? a.r2 : a.c2;
        int64_t edge = rows ? GXRangeTop(*removed) : GXRangeLeft(*removed);
        if (gone1) first = edge;      // the line after the removed ones takes their place
        if (gone2) last = edge - 1;   // the line before them
        if (GXRangeIsSingle(ref) || last < first)
            a.r1 = -1;  // leaves the sheet: the error literal
    }
    return a;
}

void FollowReferences(GX_SHEET* s, int h, GX_CELL* c, const GX_RANGE& src, const GX_RANGE& dest, int64_t dr,
                      int64_t dc, const GX_RANGE* removed)
{
    GX_FORMULA* f = c->formula;
    bool structural = GXGetEngineState()->m_nStructuralEdit != 0;
    std::vector<std::pair<uint16_t, Adjustment>> changes;
    bool touched = false, record = false;
    for (uint16_t i = 0; i < f->count; ++i) {
        if (!IsPlainRef(f->nodes[i]))
            continue;
        Adjustment a = AdjustReference(f->nodes[i].u.range, src, dest, dr, dc, removed, structural);
        touched |= a.touched;
        record |= a.record;
        if (a.set)
            changes.emplace_back(i, a);
    }
    // The copy is taken before any node changes, so that undo gets the formula as it was.
    if (record && s->undoRecording)
        RecordForUndo(s, h, c);
    for (const auto& [i, a] : changes) {
        GX_NODE& n = f->nodes[i];
        if (IsPlainRef(n))  // an earlier error literal may have taken a whole range operator
            SetCorners(f, n, a.r1, a.c1, a.r2, a.c2);
    }
    if (touched)
        MarkDirty(c);
}

int MoveBlock(int h, const GX_RANGE& src, uint32_t destRow, uint32_t destCol, int plain, const GX_RANGE* removed)
{
    GX_SHEET* s = GXGetSheet(h);
    int64_t dr = static_cast<int64_t>(destRow) - GXRangeTop(src);
    int64_t dc = static_cast<int64_t>(destCol) - GXRangeLeft(src);
    GX_RANGE dest = GXMakeDestinationRange(src, destRow, destCol);
    if (!plain)
        GXShiftRangeNames(s, src, dr, dc);
    int mask = GXBeginDeferral(h, GX_POOL_ALL);
    s->modified = 1;
    std::vector<GX_CELL*> moved, overwritten;

    // Constants (and placeholders): by the positions of source and destination. Both lists are
    // taken before placeholders are left behind, so that none of those moves along.
    {
        std::vector<GX_CELL*> inSrc = CellsIn(h, src, GX_POOL_CONST | GX_POOL_PLACEHOLDER);
        std::vector<GX_CELL*> inDest = CellsIn(h, dest, GX_POOL_CONST | GX_POOL_PLACEHOLDER);
        for (GX_CELL* c : inSrc) {
            GXRemoveCell(h, c);
            c->flags |= GX_CF_CHANGED;
            moved.push_back(c);
        }
        for (GX_CELL* c : inDest) {
            if (!(c->flags & GX_CF_IN_TABLE) || GXRangeContains(src, c->row, c->col))
                continue;
            GXRemoveCell(h, c);
            c->flags |= GX_CF_CHANGED;
            overwritten.push_back(c);
        }
        if (s->keepPlaceholders)
            for (GX_CELL* c : inSrc)
                if (!GXRangeContains(dest, c->row, c->col))
                    GXPlaceholder(h, c->row, c->col)->flags |= GX_CF_CHANGED;
    }

    // Formula cells: every reference in the sheet may need to follow the block.
    for (GX_CELL* c : GXPoolCells(s, 2)) {
        bool inSrc = GXRangeContains(src, c->row, c->col);
        bool overwrite = GXRangeContains(dest, c->row, c->col) && !inSrc;
        GX_FORMULA* f = c->formula;
        if (overwrite && f && f->count >= 2 && f->nodes[0].kind == GX_NODE_NUMBER &&
            f->nodes[1].kind == GX_NODE_CELL)
            GXAddChangedRange(h, f->nodes[1].u.range);
        if (!plain && !overwrite && f)
            FollowReferences(s, h, c, src, dest, dr, dc, removed);
        if (inSrc) {
            GXRemoveCell(h, c);
            c->flags |= GX_CF_CHANGED;
            moved.push_back(c);
            if (s->keepPlaceholders && !GXRangeContains(dest, c->row, c->col))
                GXPlaceholder(h, c->row, c->col)->flags |= GX_CF_CHANGED;
        } else if (overwrite) {
            GXRemoveCell(h, c);
            c->flags |= GX_CF_CHANGED;
            overwritten.push_back(c);
        }
    }

    for (GX_CELL* c : overwritten) {
        if (s->undoRecording) {
            c->next = s->undoCells;
            s->undoCells = c;
        } else {
            GXFreeCell(h, c);
        }
    }
    for (GX_CELL* c : moved) {
        int64_t row = c->row + dr, col = c->col + dc;
        if (!InSheet(row, col)) {
            GXFreeCell(h, c);
            continue;
        }
        c->row = static_cast<uint32_t>(row);
        c->col = static_cast<uint32_t>(col);
        Place(h, c);
    }
    GXEndDeferral(h, mask);
    return 1;
}

}  // namespace

int GXMoveBlock(int h, const GX_RANGE& src, uint32_t destRow, uint32_t destCol, int plain)
{
    return MoveBlock(h, src, destRow, destCol, plain, nullptr);
}

namespace {

// Runs an insert or remove with the structural-edit flag set and placeholders off.
struct StructuralEdit {
    GX_SHEET* s;
    int oldFlag;
    uint32_t oldKeep;
    explicit StructuralEdit(int h) : s(GXGetSheet(h))
    {
        oldFlag = GXGetEngineState()->m_nStructuralEdit;
        oldKeep = s->keepPlaceholders;
        GXGetEngineState()->m_nStructuralEdit = 1;
        s->keepPlaceholders = 0;
    }
    ~StructuralEdit()
    {
        GXGetEngineState()->m_nStructuralEdit = oldFlag;
        s->keepPlaceholders = oldKeep;
    }
};

GX_RANGE Rows(uint32_t first, uint32_t last)
{
    GX_RANGE r = {};
    GXRangeSet(r, first, 0, last, GX_MAX_COL);
    return r;
}

GX_RANGE Cols(uint32_t first, uint32_t last)
{
    GX_RANGE r = {};
    GXRangeSet(r, 1, first, GX_MAX_ROW, last);
    return r;
}

}  // namespace

int GXInsertRows(int h, uint32_t row, uint32_t count)
{
    if (row < 1 || row > GX_MAX_ROW || count == 0)
        return 0;
    StructuralEdit edit(h);
    uint64_t dest = static_cast<uint64_t>(row) + count;
    if (dest > GX_MAX_ROW) {
        // Everything from row on leaves the sheet.
        GXClearRange(h, Rows(row, GX_MAX_ROW));
        return 1;
    }
    return GXMoveBlock(h, Rows(row, GX_MAX_ROW), static_cast<uint32_t>(dest), 0, 0);
}

int GXInsertCols(int h, uint32_t col, uint32_t count)
{
    if (col > GX_MAX_COL || count == 0)
        return 0;
    StructuralEdit edit(h);
    uint64_t dest = static_cast<uint64_t>(col) + count;
    if (dest > GX_MAX_COL) {
        GXClearRange(h, Cols(col, GX_MAX_COL));
        return 1;
    }
    return GXMoveBlock(h, Cols(col, GX_MAX_COL), 1, static_cast<uint32_t>(dest), 0);
}

int GXRemoveRows(int h, uint32_t row, uint32_t count)
{
    if (row < 1 || row > GX_MAX_ROW || count == 0)
        return 0;
    StructuralEdit edit(h);
    GX_SHEET* s = edit.s;
    uint64_t end = static_cast<uint64_t>(row) + count - 1;
    if (end > GX_MAX_ROW) end = GX_MAX_ROW;
    uint32_t rec = s->undoRecording;
    s->undoRecording = 0;
    GXClearRange(h, Rows(row, static_cast<uint32_t>(end)));
    s->undoRecording = 1;
    int r = 1;
    if (end < GX_MAX_ROW)
    {
        GX_RANGE removed = Rows(row, static_cast<uint32_t>(end));
        r = MoveBlock(h, Rows(static_cast<uint32_t>(end + 1), GX_MAX_ROW), row, 0, 0, &removed);
    }
    s->undoRecording = rec;
    return r;
}

int GXRemoveCols(int h, uint32_t col, uint32_t count)
{
    if (col > GX_MAX_COL || count == 0)
        return 0;
    StructuralEdit edit(h);
    uint64_t end = static_cast<uint64_t>(col) + count - 1;
    if (end > GX_MAX_COL) end = GX_MAX_COL;
    GX_RANGE removed = Cols(col, static_cast<uint32_t>(end));
    GXClearRange(h, removed);
    if (end < GX_MAX_COL)
        return MoveBlock(h, Cols(static_cast<uint32_t>(end + 1), GX_MAX_COL), 1, col, 0, &removed);
    return 1;
}

// ---- moving rows or columns -------------------------------------------------------------------

int GXMoveRowsCols(int h, int rows, uint32_t first, uint32_t last, uint32_t dest)
{
    GX_SHEET* s = GXGetSheet(h);
    if (last < first)
        return 0;
    int64_t n = static_cast<int64_t>(last) - first + 1;
    int64_t lo = first < dest ? first : dest;
    int64_t hi = static_cast<int64_t>(last) > static_cast<int64_t>(last) - first + dest
                     ? last : static_cast<int64_t>(last) - first + dest;
    auto mapPos = [&](int64_t p) -> int64_t {
        if (p >= first && p <= last) return p - first + dest;
        return dest < first ? p + n : p - n;
    };
    auto pairShift = [&](int64_t p) -> int64_t {
        if (p >= first && p <= last) return static_cast<int64_t>(dest) - first;
        if (dest < first && p >= dest && p <= static_cast<int64_t>(first) - 1) return n;
        // Lines the block passes over move back by its size, also when it moves by less than
        // its own size: the same lines the single-position rule moves.
        if (dest > first && p > last && p < static_cast<int64_t>(dest) + n) return -n;
        return 0;
    };
    auto inSpan = [&](int64_t p) { return p >= lo && p <= hi; };

    for (GX_RANGE_NAME* nm = s->names; nm; nm = nm->next) {
        int64_t p1 = rows ? GXRangeTop(nm->range) : GXRangeLeft(nm->range);
        if (!inSpan(p1))
            continue;
        int64_t d = pairShift(p1);
        uint32_t t = GXRangeTop(nm->range), l = GXRangeLeft(nm->range);
        uint32_t b = GXRangeBottom(nm->range), r = GXRangeRight(nm->range);
        int64_t a1 = (rows ? t : l) + d, a2 = (rows ? b : r) + d;
        int64_t max = rows ? GX_MAX_ROW : GX_MAX_COL, min = rows ? 1 : 0;
        a1 = a1 < min ? min : (a1 > max ? max : a1);
        a2 = a2 < min ? min : (a2 > max ? max : a2);
        if (rows) GXRangeSet(nm->range, static_cast<uint32_t>(a1), l, static_cast<uint32_t>(a2), r);
        else GXRangeSet(nm->range, t, static_cast<uint32_t>(a1), b, static_cast<uint32_t>(a2));
        GXNormalizeRange(nm->range);
    }

    GX_RANGE span = rows ? Rows(static_cast<uint32_t>(lo), static_cast<uint32_t>(hi > GX_MAX_ROW ? 0 : hi))
                         : Cols(static_cast<uint32_t>(lo), static_cast<uint32_t>(hi > GX_MAX_COL ? GX_MAX_COL + 1 : hi));
    if ((rows && (lo < 1 || hi > GX_MAX_ROW)) || (!rows && hi > GX_MAX_COL) || !ValidRange(span))
        return 0;
    s->modified = 1;
    int mask = GXBeginDeferral(h, GX_POOL_ALL);
    std::vector<GX_CELL*> taken = CellsIn(h, span, GX_POOL_CONST | GX_POOL_PLACEHOLDER);
    for (GX_CELL* c : taken)
        GXRemoveCell(h, c);
    for (GX_CELL* c : GXPoolCells(s, 2)) {
        GX_FORMULA* f = c->formula;
        for (uint16_t i = 0; f && i < f->count; ++i) {
            GX_NODE& nd = f->nodes[i];
            if (!IsPlainRef(nd))
                continue;
            int64_t t = GXRangeTop(nd.u.range), l = GXRangeLeft(nd.u.range);
            int64_t b = GXRangeBottom(nd.u.range), r = GXRangeRight(nd.u.range);
            int64_t p1 = rows ? t : l, p2 = rows ? b : r;
            if (!inSpan(p1) && !inSpan(p2))
                continue;
            int64_t d = pairShift(p1);
            if (d == 0)
                continue;
            if (rows) SetCorners(f, nd, t + d, l, b + d, r);
            else SetCorners(f, nd, t, l + d, b, r + d);
        }
        if (GXRangeContains(span, c->row, c->col)) {
            GXRemoveCell(h, c);
            taken.push_back(c);
        }
    }
    for (GX_CELL* c : taken) {
        if (rows) c->row = static_cast<uint32_t>(mapPos(c->row));
        else c->col = static_cast<uint32_t>(mapPos(c->col));
        Place(h, c);
    }
    GXEndDeferral(h, mask);
    return 1;
}

// ---- copying blocks ---------------------------------------------------------------------------

void GXShiftRelativeReferences(GX_FORMULA* f, int64_t dr, int64_t dc)
{
    for (uint16_t i = 0; f && i < f->count; ++i) {
        GX_NODE& n = f->nodes[i];
        if (!IsPlainRef(n))
            continue;
        uint32_t w = n.u.range.w[2];
        int64_t r1 = GXRangeTop(n.u.range), c1 = GXRangeLeft(n.u.range);
        int64_t r2 = GXRangeBottom(n.u.range), c2 = GXRangeRight(n.u.range);
        if (!(w & GX_R_ROW1_ABS)) r1 += dr;
        if (!(w & GX_R_COL1_ABS)) c1 += dc;
        if (GXRangeIsSingle(n.u.range)) {
            r2 = r1;
            c2 = c1;
        } else {
            if (!(w & GX_R_ROW2_ABS)) r2 += dr;
            if (!(w & GX_R_COL2_ABS)) c2 += dc;
        }
        SetCorners(f, n, r1, c1, r2, c2);
    }
}

int GXCopyBlock(int h, const GX_RANGE& src, uint32_t destRow, uint32_t destCol, int noRecalc)
{
    if (!ValidRange(src) || destRow < 1 || destRow > GX_MAX_ROW || destCol > GX_MAX_COL)
        return 0;
    GX_SHEET* s = GXGetSheet(h);
    int mask = GXBeginDeferral(h, GX_POOL_ALL);
    s->modified = 1;
    int64_t dr = static_cast<int64_t>(destRow) - GXRangeTop(src);
    int64_t dc = static_cast<int64_t>(destCol) - GXRangeLeft(src);
    GX_RANGE dest = GXMakeDestinationRange(src, destRow, destCol);

    std::vector<GX_CELL*> clones;
    for (GX_CELL* c : CellsIn(h, src, GX_POOL_ALL)) {
        GX_CELL* k = GXCopyCell(h, c);
        k->row = static_cast<uint32_t>(c->row + dr);
        k->col = static_cast<uint32_t>(c->col + dc);
        bool inside = InSheet(static_cast<int64_t>(c->row) + dr, static_cast<int64_t>(c->col) + dc);
        if (!inside) {
            GXFreeCell(h, k);
            continue;
        }
        GXShiftRelativeReferences(k->formula, dr, dc);
        clones.push_back(k);
    }
    for (GX_CELL* c : CellsIn(h, dest, GX_POOL_ALL)) {
        GXRemoveCell(h, c);
        if (s->undoRecording) {
            c->next = s->undoCells;
            s->undoCells = c;
        } else {
            GXFreeCell(h, c);
        }
    }
    for (GX_CELL* k : clones) {
        if (k->formula && GXCellType(k) == GX_CELL_FORMULA_REFS)
            MarkDirty(k);
        Place(h, k);
    }
    if (!noRecalc) {
        GXAddChangedRange(h, src);
        GXAddChangedRange(h, dest);
        GXRecalculate(h);
    }
    GXEndDeferral(h, mask);
    return 1;
}
