// Cell store of an engine sheet: hashed cells in pooled blocks of 32, per-row and per-column
// counts that keep the used range without scanning, deferred block compaction, iteration.
#include <algorithm>
#include <cstring>

#include "GXEngine.h"
#include "GXEngineState.h"

// Keeps a sheet's cells in two structures at once: pooled blocks of 32 slots that own the memory,
// and a hash table that finds a cell by position. The store functions check the position, take the
// old cell out while saving its attachment, fill a fresh pool slot and insert it last, since
// insertion hashes by row and column and updates the row and column counts behind the used range.
// A cell can hold a slot without being in the table, as copies and cells parked for undo do, so
// GX_CF_IN_TABLE decides what counts as sheet content. While a pool is deferred, its blocks are
// neither freed nor reordered; GXEndDeferral catches up on that work.
CGXCellAttachment::~CGXCellAttachment() {}

namespace {

const uint32_t kFull = 0xFFFFFFFFu;

// Steps back from the cell to cells[0] by its slot number, then by the offset of the array to the
// block header. It depends on the slot bits in flags, so code that rewrites flags must keep them
// for as long as the cell is allocated.
GX_CELL_BLOCK* BlockOf(const GX_CELL* c)
{
    uint32_t slot = (c->flags & GX_CF_SLOT_MASK) >> GX_CF_SLOT_SHIFT;
    const GX_CELL* first = c - slot;
    return reinterpret_cast<GX_CELL_BLOCK*>(
        const_cast<char*>(reinterpret_cast<const char*>(first) - offsetof(GX_CELL_BLOCK, cells)));
}

int SlotOf(const GX_CELL* c) { return static_cast<int>((c->flags & GX_CF_SLOT_MASK) >> GX_CF_SLOT_SHIFT); }

// Neighbours are patched first; a missing neighbour means the block was an end of the list, so the
// pool's first or last moves instead.
void Unlink(GX_CELL_POOL* p, GX_CELL_BLOCK* b)
{
    if (b->prev) b->prev->next = b->next; else p->first = b->next;
    if (b->next) b->next->prev = b->prev; else p->last = b->prev;
    b->next = b->prev = nullptr;
}

void PushFront(GX_CELL_POOL* p, GX_CELL_BLOCK* b)
{
    b->prev = nullptr;
    b->next = p->first;
    if (p->first) p->first->prev = b; else p->last = b;
    p->first = b;
}

void PushBack(GX_CELL_POOL* p, GX_CELL_BLOCK* b)
{
    b->next = nullptr;
    b->prev = p->last;
    if (p->last) p->last->next = b; else p->first = b;
    p->last = b;
}

// Returns -1 when all 32 bits are set; GXAllocCell picks a block with room beforehand, so it gets
// a slot in 0..31.
int LowestFree(uint32_t used)
{
    for (int i = 0; i < 32; ++i)
        if (!(used & (1u << i)))
            return i;
    return -1;
}

// The product wraps at 32 bits for high columns, which does no harm because insert, lookup and
// removal compute it the same way. Row 1 of column 0 lands in bucket 1, row 1 of column 1 in
// 8388608 % 32749 = 4864.
uint32_t HashOf(uint32_t row, uint32_t col) { return (col * 8388607u + row) % GX_HASH_SIZE; }

// The first allocation is exactly the size asked for; later ones add a step so that filling a
// sheet downwards doesn't reallocate for each row. A capacity of 10 grows by 4 to 14, 800 grows by
// 100 to 900, and above 8192 the step stays 1024. A larger need wins over the step.
void GrowCounts(uint32_t*& arr, uint32_t& cap, uint32_t needed)
{
    if (needed <= cap)
        return;
    uint32_t newCap;
    if (arr == nullptr) {
        newCap = needed;
    } else {
        uint32_t base = cap & ~7u;
        uint32_t step = base < 32 ? 4 : (cap <= 8192 ? cap / 8 : 1024);
        newCap = cap + step;
        if (newCap < needed)
            newCap = needed;
    }
    // Counts beyond the old capacity must start at zero, which the zero-filled block from GXAlloc
    // provides.
    uint32_t* n = static_cast<uint32_t*>(GXAlloc(sizeof(uint32_t) * newCap));
    if (arr != nullptr) {
        std::memcpy(n, arr, sizeof(uint32_t) * cap);
        GXFree(arr);
    }
    arr = n;
    cap = newCap;
}

// Rows start at 1 but columns at 0; with unsigned arguments the column needs no lower test.
bool ValidPos(uint32_t row, uint32_t col) { return row >= 1 && row <= GX_MAX_ROW && col <= GX_MAX_COL; }

// Frees what each used slot owns (attachment, formula, long text) and then the blocks, without
// touching buckets or counts. Callers must reset those themselves, because the table would still
// point into the freed blocks.
void FreeCellsOfPool(GX_CELL_POOL* p)
{
    GX_CELL_BLOCK* b = p->first;
    while (b) {
        GX_CELL_BLOCK* next = b->next;
        for (int i = 0; i < 32; ++i) {
            if (!(b->used & (1u << i)))
                continue;
            GX_CELL* c = &b->cells[i];
            delete c->attached;
            uint32_t t = GXCellType(c);
            if ((t == GX_CELL_FORMULA_REFS || t == GX_CELL_FORMULA) && c->formula)
                GXFreeFormula(c->formula);
            if (GXCellKind(c) == GX_CV_LONG_TEXT)
                GXFree(c->value.text);
        }
        GXFree(b);
        b = next;
    }
    // Also ends a deferral in progress, since the deferred and compact flags are zeroed along with
    // the list and the live count.
    std::memset(p, 0, sizeof(*p));
}

// Rebuilds the used range from the cells themselves, at a cost that follows the number of blocks
// and not the distance between rows. Slots outside the table are skipped, so parked cells don't
// widen the range; with no cell left, usedValid stays 0.
void RecomputeUsedRange(GX_SHEET* s)
{
    s->usedValid = 0;
    for (auto& p : s->pools) {
        for (GX_CELL_BLOCK* b = p.first; b; b = b->next) {
            for (int i = 0; i < 32; ++i) {
                if (!(b->used & (1u << i)) || !(b->cells[i].flags & GX_CF_IN_TABLE))
                    continue;
                const GX_CELL& c = b->cells[i];
                if (!s->usedValid) {
                    GXRangeSet(s->used, c.row, c.col, c.row, c.col);
                    s->usedValid = 1;
                    continue;
                }
                GXRangeSet(s->used, std::min(GXRangeTop(s->used), c.row), std::min(GXRangeLeft(s->used), c.col),
                           std::max(GXRangeBottom(s->used), c.row), std::max(GXRangeRight(s->used), c.col));
            }
        }
    }
}

// Empties the sheet but keeps the GX_SHEET record, its settings and its generation, so the handle
// stays usable.
void ClearSheetContents(int h, GX_SHEET* s)
{
    GXClearChangedRanges(h);
    GXFree(s->rowCounts);
    GXFree(s->colCounts);
    s->rowCounts = s->colCounts = nullptr;
    // The capacities must drop to zero with the arrays: GrowCounts returns early when the capacity
    // suffices and would leave a null array in use.
    s->rowCap = s->colCap = 0;
    // Cells parked on the undo chain live in pool slots too: they go with their blocks.
    s->undoCells = nullptr;
    for (auto& p : s->pools)
        FreeCellsOfPool(&p);
    GXFreeRangeNames(h);
    std::memset(s->buckets, 0, sizeof(s->buckets));
    s->liveCells = 0;
    s->usedValid = 0;
    s->modified = 1;
}

}  // namespace

// ---- text utilities ---------------------------------------------------------------------------

char* GXStrDup(const char* text)
{
    if (text == nullptr)
        return nullptr;
    size_t n = std::strlen(text);
    char* p = static_cast<char*>(GXAlloc(n + 1));
    std::memcpy(p, text, n + 1);
    return p;
}

// Eight inline characters may fill the field with no terminator, so the copy takes nine bytes and
// adds one.
char* GXShortStrDup(const char* inl8)
{
    char* p = static_cast<char*>(GXAlloc(9));
    std::memcpy(p, inl8, 8);
    p[8] = 0;
    return p;
}

// With terminate set, at most 7 characters are kept so that a zero follows; without it all 8 bytes
// may be text. "ABCDEFGH" is stored as "ABCDEFG" in the first case and whole in the second, where
// readers must stop at 8.
void GXStoreShortString(char* field8, const char* text, int terminate)
{
    size_t n = std::strlen(text);
    if (terminate) {
        if (n > 7) n = 7;
    } else if (n > 8) {
        n = 8;
    }
    std::memset(field8, 0, 8);
    std::memcpy(field8, text, n);
}

void GXStrUpper(char* text)
{
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
}

void GXTrimRight(char* text)
{
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\n' ||
                     text[n - 1] == '\r' || text[n - 1] == '\f' || text[n - 1] == '\v'))
        text[--n] = 0;
}

int GXOutOf32Bits(double d)
{
    return (d != d || d >= 4294967296.0 || d <= -2147483649.0) ? 1 : 0;
}

// ---- formulas -------------------------------------------------------------------------------

GX_FORMULA* GXCopyFormula(const GX_FORMULA* f)
{
    GX_FORMULA* n = static_cast<GX_FORMULA*>(GXAlloc(sizeof(GX_FORMULA)));
    *n = *f;
    // Cleared at once because the struct copy above brought over the source's array pointer; a
    // formula without nodes must not keep it.
    n->nodes = nullptr;
    if (f->count && f->nodes) {
        n->nodes = static_cast<GX_NODE*>(GXAlloc(sizeof(GX_NODE) * f->count));
        std::memcpy(n->nodes, f->nodes, sizeof(GX_NODE) * f->count);
        for (uint16_t i = 0; i < f->count; ++i)
            if (n->nodes[i].kind == GX_NODE_STRING || n->nodes[i].kind == GX_NODE_NAME)
                n->nodes[i].u.text = GXStrDup(f->nodes[i].u.text);
    }
    n->comment = GXStrDup(f->comment);
    return n;
}

// Leaves an empty formula behind, so a second call finds nothing to free. The record itself stays,
// which lets GXStoreFormula use this on a formula held on the stack.
void GXFreeFormulaNodes(GX_FORMULA* f)
{
    if (f->nodes) {
        for (uint16_t i = 0; i < f->count; ++i)
            if (f->nodes[i].kind == GX_NODE_STRING || f->nodes[i].kind == GX_NODE_NAME)
                GXFree(f->nodes[i].u.text);
        GXFree(f->nodes);
    }
    GXFree(f->comment);
    f->nodes = nullptr;
    f->comment = nullptr;
    f->count = 0;
    f->root = f->constraint = f->depends = GX_NO_NODE;
}

void GXFreeFormula(GX_FORMULA* f)
{
    if (!f)
        return;
    GXFreeFormulaNodes(f);
    GXFree(f);
}

// Decides in GXStoreFormula whether a formula goes to pool 2 and waits for recalculation, or to
// pool 1 and is computed once. Function and relative nodes count as references too.
int GXHasReferences(const GX_FORMULA* f)
{
    for (uint16_t i = 0; i < f->count; ++i) {
        switch (f->nodes[i].kind) {
        case GX_NODE_CELL: case GX_NODE_RANGE: case GX_NODE_NAMED_CELL: case GX_NODE_NAMED_RANGE:
        case GX_NODE_FUNCTION: case GX_NODE_RELATIVE:
            return 1;
        default:
            break;
        }
    }
    return 0;
}

// ---- sheets ---------------------------------------------------------------------------------

int GXCreateFormulaEngine()
{
    GX_ENGINE_STATE* st = GXGetEngineState();
    int slot = -1;
    for (int i = 0; i < st->m_sheets.GetSize(); ++i)
        if (st->m_sheets[i] == nullptr) {
            slot = i;
            break;
        }
    GX_SHEET* s = static_cast<GX_SHEET*>(GXAlloc(sizeof(GX_SHEET)));
    s->word15 = 15;
    if (slot < 0)
        slot = static_cast<int>(st->m_sheets.Add(s));
    else
        st->m_sheets[slot] = s;
    return slot + 1;
}

// Expects a handle from GXCreateFormulaEngine; the result is null once that sheet has been
// deleted.
GX_SHEET* GXGetSheet(int h)
{
    return static_cast<GX_SHEET*>(GXGetEngineState()->m_sheets[h - 1]);
}

void GXDeleteFormulaEngine(int h)
{
    GX_SHEET* s = GXGetSheet(h);
    if (!s)
        return;
    ClearSheetContents(h, s);
    GXFree(s->savedNames ? s->savedNames->name : nullptr);
    GXFree(s->savedNames);
    GXFree(s);
    // The slot is set to null, not removed, because removing it would shift the handles of the
    // sheets behind it.
    GXGetEngineState()->m_sheets[h - 1] = nullptr;
}

void GXClearFormulaEngine(int h)
{
    GX_SHEET* s = GXGetSheet(h);
    ClearSheetContents(h, s);
}

// ---- pools ----------------------------------------------------------------------------------

GX_CELL* GXAllocCell(int h, int poolNo)
{
    GX_SHEET* s = GXGetSheet(h);
    GX_CELL_POOL* p = &s->pools[poolNo - 1];
    GX_CELL_BLOCK* b = nullptr;
    if (!p->deferred) {
        if (p->first && p->first->used != kFull)
            b = p->first;
    } else {
        // Marked blocks are passed over, so a slot given up by a formula cell isn't handed out
        // again while the mark stands.
        for (b = p->first; b; b = b->next)
            if (b->used != kFull && !b->mark)
                break;
    }
    if (!b) {
        b = static_cast<GX_CELL_BLOCK*>(GXAlloc(sizeof(GX_CELL_BLOCK)));
        b->pool = p;
        b->word = static_cast<uint32_t>(poolNo);
        PushFront(p, b);
    }
    int slot = LowestFree(b->used);
    b->used |= 1u << slot;
    GX_CELL* c = &b->cells[slot];
    std::memset(c, 0, sizeof(*c));
    // The slot number goes into bits 9 to 14, where BlockOf and SlotOf read it: slot 5 gives
    // 0xA00.
    c->flags = static_cast<uint32_t>(slot) << GX_CF_SLOT_SHIFT;
    // A block that just filled up goes to the back, keeping blocks with room in front. During a
    // deferral the list must stay as it is, so only the need for compaction is noted.
    if (b->used == kFull && b != p->last) {
        if (!p->deferred) {
            Unlink(p, b);
            PushBack(p, b);
        } else {
            p->compact = 1;
        }
    }
    p->live++;
    return c;
}

int GXCellPool(const GX_CELL* cell)
{
    // The block's spare word holds its pool number.
    return static_cast<int>(BlockOf(cell)->word);
}

// Releases what the cell owns and gives back its slot, but doesn't unlink it from the hash chain.
// A cell in the table has to go through GXRemoveCell first, as GXDeleteCell does.
void GXFreeCell(int h, GX_CELL* c)
{
    // Block and slot are read before flags is zeroed below, because both come from the slot bits.
    GX_CELL_BLOCK* b = BlockOf(c);
    GX_CELL_POOL* p = b->pool;
    int slot = SlotOf(c);
    delete c->attached;
    c->attached = nullptr;
    uint32_t t = GXCellType(c);
    if (t == GX_CELL_FORMULA_REFS || t == GX_CELL_FORMULA) {
        GXFreeFormula(c->formula);
        c->formula = nullptr;
        if (p->deferred)
            b->mark = 1;
    }
    if (GXCellKind(c) == GX_CV_LONG_TEXT)
        GXFree(c->value.text);
    c->flags = 0;
    b->used &= ~(1u << slot);
    p->live--;
    // A block that has room again moves to the front for the next allocation, and an emptied one
    // is freed. Under a deferral both steps wait for GXEndDeferral.
    if (b->used) {
        if (b != p->first) {
            if (!p->deferred) {
                Unlink(p, b);
                PushFront(p, b);
            } else {
                p->compact = 1;
            }
        }
    } else if (!p->deferred) {
        Unlink(p, b);
        GXFree(b);
    } else {
        p->compact = 1;
    }
}

// Returns just the pools this call switched, and that result is what belongs in GXEndDeferral. If
// an outer caller defers with mask 3, an inner call with mask 7 gets 4 back, and ending with 4
// leaves the outer deferral running.
int GXBeginDeferral(int h, int mask)
{
    GX_SHEET* s = GXGetSheet(h);
    int result = 0;
    for (int i = 0; i < 3; ++i)
        if ((mask & (1 << i)) && !s->pools[i].deferred) {
            s->pools[i].deferred = 1;
            result |= 1 << i;
        }
    return result;
}

void GXEndDeferral(int h, int mask)
{
    GX_SHEET* s = GXGetSheet(h);
    for (int i = 0; i < 3; ++i) {
        if (!(mask & (1 << i)))
            continue;
        GX_CELL_POOL* p = &s->pools[i];
        p->deferred = 0;
        if (p->first)
            p->first->mark = 0;
        if (!p->compact)
            continue;
        // The first block stays where it is even when empty, as a place for the next allocation.
        // Behind it, empty blocks are freed and partly filled ones move to the front, which leaves
        // full blocks at the back as GXAllocCell expects.
        GX_CELL_BLOCK* b = p->first ? p->first->next : nullptr;
        while (b) {
            // Read before the block is freed or moved, since either changes its next pointer.
            GX_CELL_BLOCK* next = b->next;
            b->mark = 0;
            if (b->used == 0) {
                Unlink(p, b);
                GXFree(b);
            } else if (b->used != kFull) {
                Unlink(p, b);
                PushFront(p, b);
            }
            b = next;
        }
        p->compact = 0;
    }
}

// Counts allocated slots, including copies and parked cells outside the table, so it can exceed
// the sheet's liveCells.
uint32_t GXLiveCount(int h, int mask)
{
    GX_SHEET* s = GXGetSheet(h);
    uint32_t n = 0;
    for (int i = 0; i < 3; ++i)
        if (mask & (1 << i))
            n += s->pools[i].live;
    return n;
}

// ---- hash table -----------------------------------------------------------------------------

GX_CELL* GXLookupCell(int h, uint32_t row, uint32_t col)
{
    GX_SHEET* s = GXGetSheet(h);
    for (GX_CELL* c = s->buckets[HashOf(row, col)]; c; c = c->next)
        if (c->row == row && c->col == col)
            return c;
    return nullptr;
}

// Doesn't look for a cell already at that position: a second one would go in front of it in the
// chain, hide it and be counted twice. Callers remove the old cell first. The row must be at least
// 1, since rowCounts is indexed by row - 1.
void GXInsertCell(int h, GX_CELL* c)
{
    GX_SHEET* s = GXGetSheet(h);
    uint32_t b = HashOf(c->row, c->col);
    c->next = s->buckets[b];
    s->buckets[b] = c;
    c->flags |= GX_CF_IN_TABLE;
    s->liveCells++;
    GrowCounts(s->rowCounts, s->rowCap, c->row);
    GrowCounts(s->colCounts, s->colCap, c->col + 1);
    s->rowCounts[c->row - 1]++;
    s->colCounts[c->col]++;
    if (!s->usedValid) {
        GXRangeSet(s->used, c->row, c->col, c->row, c->col);
        s->usedValid = 1;
    } else {
        uint32_t t = GXRangeTop(s->used), l = GXRangeLeft(s->used);
        uint32_t bo = GXRangeBottom(s->used), r = GXRangeRight(s->used);
        if (c->row < t) t = c->row;
        if (c->row > bo) bo = c->row;
        if (c->col < l) l = c->col;
        if (c->col > r) r = c->col;
        GXRangeSet(s->used, t, l, bo, r);
    }
    s->modified = 1;
}

// Takes the cell out of the table without freeing it; a cell that isn't in the table is left
// alone. The used range shrinks only when the last cell of an edge row or column goes.
void GXRemoveCell(int h, GX_CELL* c)
{
    GX_SHEET* s = GXGetSheet(h);
    if (!(c->flags & GX_CF_IN_TABLE))
        return;
    GX_CELL** pp = &s->buckets[HashOf(c->row, c->col)];
    while (*pp && *pp != c)
        pp = &(*pp)->next;
    if (*pp)
        *pp = c->next;
    c->next = nullptr;
    c->flags &= ~GX_CF_IN_TABLE;
    s->liveCells--;
    s->modified = 1;
    GrowCounts(s->rowCounts, s->rowCap, c->row);
    GrowCounts(s->colCounts, s->colCap, c->col + 1);
    uint32_t rc = --s->rowCounts[c->row - 1];
    uint32_t cc = --s->colCounts[c->col];
    if (!s->usedValid)
        return;
    uint32_t t = GXRangeTop(s->used), l = GXRangeLeft(s->used);
    uint32_t bo = GXRangeBottom(s->used), r = GXRangeRight(s->used);
    bool edge = (rc == 0 && (c->row == t || c->row == bo)) || (cc == 0 && (c->col == l || c->col == r));
    // With cells in rows 1 and 1000000, removing the lower one leaves liveCells at 1 and a span of
    // 999999, far above 4 * 1 + 64 = 68, so the walk is chosen.
    if (edge && bo - t > 4 * s->liveCells + 64) {
        // A few cells far apart: walking them is cheaper than scanning millions of empty rows.
        RecomputeUsedRange(s);
        return;
    }
    if (rc == 0) {
        // Moves the top edge down to the next row that holds a cell: with used rows 3 to 9 and row
        // 3 now empty, it stops at 6 if rows 4 and 5 are empty. Passing the bottom means the sheet
        // is empty.
        if (c->row == t) {
            while (t <= bo && s->rowCounts[t - 1] == 0) ++t;
            if (t > bo) { s->usedValid = 0; return; }
        }
        if (c->row == bo) {
            while (bo >= t && s->rowCounts[bo - 1] == 0) --bo;
        }
    }
    if (cc == 0) {
        if (c->col == l) {
            while (l <= r && s->colCounts[l] == 0) ++l;
            if (l > r) { s->usedValid = 0; return; }
        }
        // The test r > l also keeps the unsigned column from wrapping below 0.
        if (c->col == r) {
            while (r > l && s->colCounts[r] == 0) --r;
        }
    }
    GXRangeSet(s->used, t, l, bo, r);
}

// Removal has to come first: GXFreeCell zeroes the flags, after which GXRemoveCell would return
// early and leave a stale pointer in the bucket.
void GXDeleteCell(int h, GX_CELL* c)
{
    GXRemoveCell(h, c);
    GXFreeCell(h, c);
}

// Passes ownership to the caller. The field is cleared so that freeing the cell later doesn't
// delete the attachment.
CGXCellAttachment* GXTakeAttached(GX_CELL* cell)
{
    if (!cell)
        return nullptr;
    CGXCellAttachment* a = cell->attached;
    cell->attached = nullptr;
    return a;
}

// ---- store operations -------------------------------------------------------------------------

namespace {

GX_CELL* NewCell(int h, int pool, uint32_t row, uint32_t col)
{
    GX_CELL* c = GXAllocCell(h, pool);
    c->row = row;
    c->col = col;
    return c;
}

// Clears the position for a new cell and returns the old attachment, which the store functions
// hang on the replacement so that it survives an overwrite. The sheet counts as modified even when
// there was nothing to remove.
CGXCellAttachment* DropOldCell(int h, uint32_t row, uint32_t col)
{
    GX_SHEET* s = GXGetSheet(h);
    s->modified = 1;
    GX_CELL* old = GXLookupCell(h, row, col);
    if (!old)
        return nullptr;
    CGXCellAttachment* a = GXTakeAttached(old);
    GXDeleteCell(h, old);
    return a;
}

// Up to 8 characters go inline, with no terminator at exactly 8; longer text gets its own block,
// cut to max. It overwrites the value without freeing it, so a cell with long text needs DropText
// first.
void SetText(GX_CELL* c, const char* text, size_t max)
{
    size_t n = std::strlen(text);
    if (n > 8) {
        if (n > max) n = max;
        // Only n characters are copied; the terminator is the last byte of the zero-filled block.
        char* p = static_cast<char*>(GXAlloc(n + 1));
        std::memcpy(p, text, n);
        c->value.text = p;
        GXSetCellKind(c, GX_CV_LONG_TEXT);
    } else {
        GXStoreShortString(c->value.inl, text, 0);
        GXSetCellKind(c, GX_CV_SHORT_TEXT);
    }
}

void DropText(GX_CELL* c)
{
    if (GXCellKind(c) == GX_CV_LONG_TEXT) {
        GXFree(c->value.text);
        c->value.text = nullptr;
    }
}

}  // namespace

// Reads v->kind as a GX_CV_ cell kind, not as a GX_VAL_ kind. Text always arrives as
// GX_CV_LONG_TEXT and is stored inline if it is short enough; kinds other than number and long
// text set the kind alone and copy no payload.
void GXSetCellValue(GX_CELL* c, const GX_VALUE* v)
{
    DropText(c);
    if (v->kind == GX_CV_NUMBER) {
        c->value.number = v->u.number;
        GXSetCellKind(c, GX_CV_NUMBER);
    } else if (v->kind == GX_CV_LONG_TEXT) {
        SetText(c, v->u.text ? v->u.text : "", GX_TEXT_MAX);
    } else {
        GXSetCellKind(c, static_cast<uint32_t>(v->kind));
    }
}

void GXSetCellText(GX_CELL* c, const char* text)
{
    DropText(c);
    SetText(c, text ? text : "", GX_STORED_TEXT_MAX);
}

// The position is checked before anything is dropped, so a refused store leaves the existing cell
// untouched.
int GXStoreNumber(int h, uint32_t row, uint32_t col, double value)
{
    if (!ValidPos(row, col))
        return 0;
    CGXCellAttachment* a = DropOldCell(h, row, col);
    GX_CELL* c = NewCell(h, 1, row, col);
    c->flags |= GX_CELL_NUMBER;
    GXSetCellKind(c, GX_CV_NUMBER);
    c->value.number = value;
    c->attached = a;
    GXInsertCell(h, c);
    return 1;
}

int GXStoreText(int h, uint32_t row, uint32_t col, const char* text)
{
    if (!ValidPos(row, col))
        return 0;
    GX_SHEET* s = GXGetSheet(h);
    char work[GX_STORED_TEXT_MAX + 1];
    if (s->verbatim) {
        // The work buffer is the limit: longer verbatim texts are cut.
        std::strncpy(work, text, sizeof(work) - 1);
        work[sizeof(work) - 1] = 0;
    } else {
        GXUnescapeString(work, text);
    }
    // The old cell goes only after its replacement text is in the work buffer, so the text passed
    // in may be the old cell's own.
    CGXCellAttachment* a = DropOldCell(h, row, col);
    GX_CELL* c = NewCell(h, 1, row, col);
    c->flags |= GX_CELL_TEXT;
    SetText(c, work, sizeof(work) - 1);
    c->attached = a;
    GXInsertCell(h, c);
    return 1;
}

// Parsing comes before the old cell is dropped, so a formula that fails to parse changes nothing
// in the table. On success the parsed nodes and comment pass to the new cell.
int GXStoreFormula(int h, uint32_t row, uint32_t col, const char* text, const GX_VALUE* value)
{
    if (!ValidPos(row, col))
        return 0;
    GX_FORMULA f;
    if (!GXParseFormula(h, text, &f))
        return 0;
    CGXCellAttachment* a = DropOldCell(h, row, col);
    GX_SHEET* s = GXGetSheet(h);
    const GX_NODE& r = f.nodes[f.root];
    // A plain number with no constraint, dependency or comment becomes a number cell, so "42"
    // needs no formula record. "(42)" stays a formula because its text would otherwise lose the
    // parentheses.
    if (r.kind == GX_NODE_NUMBER && !(r.flags & GX_NF_PAREN) && f.constraint == GX_NO_NODE &&
        f.depends == GX_NO_NODE && f.comment == nullptr) {
        GX_CELL* c = NewCell(h, 1, row, col);
        c->flags |= GX_CELL_NUMBER;
        GXSetCellKind(c, GX_CV_NUMBER);
        // r points into f.nodes, so the number has to be read before GXFreeFormulaNodes below.
        c->value.number = r.u.number;
        c->attached = a;
        GXFreeFormulaNodes(&f);
        GXInsertCell(h, c);
        return 1;
    }
    bool refs = GXHasReferences(&f) != 0;
    GX_CELL* c = NewCell(h, refs ? 2 : 1, row, col);
    c->flags |= refs ? GX_CELL_FORMULA_REFS : GX_CELL_FORMULA;
    c->formula = static_cast<GX_FORMULA*>(GXAlloc(sizeof(GX_FORMULA)));
    *c->formula = f;
    c->generation = s->generation;
    // A value supplied by the caller is taken as current and spares the recalculation; without one
    // the cell is marked dirty. A formula without references ignores the supplied value and is
    // computed right after insertion.
    if (refs) {
        if (value) {
            GXSetCellValue(c, value);
            c->flags |= GX_CF_CURRENT | GX_CF_CHANGED;
        } else {
            c->flags |= GX_CF_DIRTY;
        }
    }
    c->attached = a;
    GXInsertCell(h, c);
    if (!refs)
        GXRecalcCell(h, c);
    return 1;
}

// Adds an empty cell of type 0 without checking the position or looking for a cell already there;
// both are up to the caller.
GX_CELL* GXPlaceholder(int h, uint32_t row, uint32_t col)
{
    GX_CELL* c = NewCell(h, 3, row, col);
    GXInsertCell(h, c);
    return c;
}

// The copy takes a slot in the same pool but isn't inserted, so the sheet's content and counts
// don't change. Long text, formula and attachment are duplicated, because each cell frees its own.
GX_CELL* GXCopyCell(int h, const GX_CELL* cell)
{
    int pool = GXCellPool(cell);
    GX_CELL* c = NewCell(h, pool, cell->row, cell->col);
    // The copy keeps its own slot bits; with the source's, BlockOf would compute the wrong block.
    // GX_CF_IN_TABLE is dropped as well, since the copy isn't in a chain.
    uint32_t slotBits = c->flags & GX_CF_SLOT_MASK;
    c->value = cell->value;
    c->generation = cell->generation;
    c->flags = (cell->flags & ~(GX_CF_SLOT_MASK | GX_CF_IN_TABLE)) | slotBits;
    if (GXCellKind(cell) == GX_CV_LONG_TEXT)
        c->value.text = GXStrDup(cell->value.text);
    if (cell->formula)
        c->formula = GXCopyFormula(cell->formula);
    if (cell->attached)
        c->attached = cell->attached->Clone();
    return c;
}

// ---- used range, settings -----------------------------------------------------------------------

int GXGetUsedRange(int h, GX_RANGE* out)
{
    GX_SHEET* s = GXGetSheet(h);
    if (!s->usedValid)
        return 0;
    *out = s->used;
    return 1;
}

// Returns 0 and leaves the range alone when it misses the used range or the sheet is empty. Rows 1
// to 100 against used rows 3 to 9 become 3 to 9.
int GXClipToUsedRange(int h, GX_RANGE* range)
{
    GX_SHEET* s = GXGetSheet(h);
    if (!s->usedValid || !GXRangeTest(*range, s->used))
        return 0;
    uint32_t t = std::max(GXRangeTop(*range), GXRangeTop(s->used));
    uint32_t b = std::min(GXRangeBottom(*range), GXRangeBottom(s->used));
    uint32_t l = std::max(GXRangeLeft(*range), GXRangeLeft(s->used));
    uint32_t r = std::min(GXRangeRight(*range), GXRangeRight(s->used));
    // The absolute bits share a word with the columns, so they are saved here and put back after
    // GXRangeSet.
    uint32_t flags = range->w[2] & (GX_R_ROW1_ABS | GX_R_COL1_ABS | GX_R_ROW2_ABS | GX_R_COL2_ABS);
    GXRangeSet(*range, t, l, b, r);
    range->w[2] |= flags;
    return 1;
}

int GXSetSetting(int h, GXSetting which, uint32_t value)
{
    if (which < 0 || which >= GX_SET_COUNT)
        return 0;
    // The iteration count accepts 0 to 100, the other settings are switches of 0 or 1; a larger
    // value is refused and the old one kept.
    uint32_t max = which == GX_SET_ITERATIONS ? 100u : 1u;
    if (value > max)
        return 0;
    GXGetSheet(h)->settings[which] = value;
    return 1;
}

uint32_t GXGetSetting(int h, GXSetting which)
{
    if (which < 0 || which >= GX_SET_COUNT)
        return 0;
    return GXGetSheet(h)->settings[which];
}

// ---- iteration ------------------------------------------------------------------------------

void GXIterStart(int h, const GX_RANGE& range, int mask, GX_ITERATOR* it)
{
    std::memset(it, 0, sizeof(*it));
    it->sheet = GXGetSheet(h);
    it->range = range;
    it->mask = mask;
    // 64-bit area: a whole-sheet range has more positions than a 32-bit count holds.
    int64_t area = (static_cast<int64_t>(GXRangeRight(range)) - GXRangeLeft(range) + 1) *
                   (static_cast<int64_t>(GXRangeBottom(range)) - GXRangeTop(range) + 1);
    int64_t live = 0;
    for (int i = 0; i < 3; ++i)
        if (mask & (1 << i))
            live += it->sheet->pools[i].live;
    if (area >= live) {
        it->mode = 2;
        it->pool = -1;
    } else {
        it->mode = 1;
        it->col = GXRangeLeft(range);
        // One row above the top, because GXIterNext advances before it looks.
        it->row = GXRangeTop(range) - 1;
    }
}

// Visits each used slot of one pool with no range or table test, so copies and parked cells turn
// up as well.
void GXIterPoolStart(GX_CELL_POOL* pool, GX_ITERATOR* it)
{
    std::memset(it, 0, sizeof(*it));
    it->mode = 3;
    it->block = pool->first;
    it->slot = -1;
}

// Returns the next cell, or null at the end. A loop that frees cells while walking blocks needs
// those pools deferred: otherwise freeing the last cell of a block also frees the block the
// iterator stands on, and a partly emptied one moves to the front.
GX_CELL* GXIterNext(GX_ITERATOR* it)
{
    if (it->mode == 1) {
        GX_SHEET* s = it->sheet;
        for (;;) {
            // Goes down each column before moving right; a position that is empty, or whose cell
            // belongs to a pool outside the mask, is passed over.
            if (it->row >= GXRangeBottom(it->range)) {
                if (it->col >= GXRangeRight(it->range))
                    return nullptr;
                it->col++;
                it->row = GXRangeTop(it->range);
            } else {
                it->row++;
            }
            for (GX_CELL* c = s->buckets[HashOf(it->row, it->col)]; c; c = c->next) {
                if (c->row == it->row && c->col == it->col) {
                    if (it->mask & (1 << (GXCellPool(c) - 1)))
                        return c;
                    break;
                }
            }
        }
    }
    if (it->mode == 3) {
        while (it->block) {
            while (++it->slot < 32)
                if (it->block->used & (1u << it->slot))
                    return &it->block->cells[it->slot];
            it->block = it->block->next;
            it->slot = -1;
        }
        return nullptr;
    }
    // mode 2: pools 1, 2, 3 in order, blocks from the front, slots 0..31
    for (;;) {
        if (it->pool < 0 || !it->block) {
            do {
                it->pool++;
            } while (it->pool < 3 && !(it->mask & (1 << it->pool)));
            if (it->pool >= 3)
                return nullptr;
            it->block = it->sheet->pools[it->pool].first;
            it->slot = -1;
            // Goes round again because the pool just chosen may have no blocks.
            continue;
        }
        while (++it->slot < 32) {
            if (!(it->block->used & (1u << it->slot)))
                continue;
            GX_CELL* c = &it->block->cells[it->slot];
            // Used slots can hold cells outside the table, so the flag is tested as well as the
            // position.
            if ((c->flags & GX_CF_IN_TABLE) && GXRangeContains(it->range, c->row, c->col))
                return c;
        }
        it->block = it->block->next;
        it->slot = -1;
    }
}
