// A1 reference text: column letters, corners with "$" marks, ranges joined by "..".
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "GXEngine.h"
#include "GXEngineState.h"

// Packs 24 bits each for top and bottom into w[0] and w[1], and 13 bits each for left (from bit 0)
// and right (from bit 15) into w[2]. Other bits, such as the "$" marks, are kept. Left 1 and right
// 3 store 1 + 98304 in w[2].
void GXRangeSet(GX_RANGE& r, uint32_t top, uint32_t left, uint32_t bottom, uint32_t right)
{
    r.w[0] = (r.w[0] & ~0xFFFFFFu) | (top & 0xFFFFFFu);
    r.w[1] = (r.w[1] & ~0xFFFFFFu) | (bottom & 0xFFFFFFu);
    r.w[2] = (r.w[2] & ~(0x1FFFu | (0x1FFFu << 15))) | (left & 0x1FFFu) | ((right & 0x1FFFu) << 15);
}

// Puts the smaller row and the smaller column first, each pair by itself, and moves the "$" marks
// along. B5..$A$1 becomes rows 1 to 5 and columns 0 to 1, with both marks now on the first corner.
void GXNormalizeRange(GX_RANGE& r)
{
    uint32_t t = GXRangeTop(r), b = GXRangeBottom(r), l = GXRangeLeft(r), rt = GXRangeRight(r);
    if (b < t) {
        std::swap(t, b);
        uint32_t a1 = r.w[2] & GX_R_ROW1_ABS, a2 = r.w[2] & GX_R_ROW2_ABS;
        r.w[2] &= ~(GX_R_ROW1_ABS | GX_R_ROW2_ABS);
        r.w[2] |= (a1 ? GX_R_ROW2_ABS : 0) | (a2 ? GX_R_ROW1_ABS : 0);
    }
    if (rt < l) {
        std::swap(l, rt);
        uint32_t a1 = r.w[2] & GX_R_COL1_ABS, a2 = r.w[2] & GX_R_COL2_ABS;
        r.w[2] &= ~(GX_R_COL1_ABS | GX_R_COL2_ABS);
        r.w[2] |= (a1 ? GX_R_COL2_ABS : 0) | (a2 ? GX_R_COL1_ABS : 0);
    }
    GXRangeSet(r, t, l, b, rt);
}

bool GXRangeContains(const GX_RANGE& r, uint32_t row, uint32_t col)
{
    return row >= GXRangeTop(r) && row <= GXRangeBottom(r) && col >= GXRangeLeft(r) &&
           col <= GXRangeRight(r);
}

// Returns a text in the engine state's shared buffer, which the next call overwrites, or null for
// a column out of range.
const char* GXColumnName(int col)
{
    if (col < 0 || col > static_cast<int>(GX_MAX_COL))
        return nullptr;
    char rev[10];
    int n = 0;
    unsigned c = static_cast<unsigned>(col);
    for (;;) {
        rev[n++] = static_cast<char>('A' + c % 26);
        c /= 26;
        if (c == 0 || n == 9)
            break;
        // Letters have no zero digit, hence the 1 taken off. Column 27: 27 % 26 gives B, then 1 -
        // 1 = 0 gives A, and reversed that is AB.
        c -= 1;
    }
    char* out = GXGetEngineState()->m_szColumnName;
    for (int i = 0; i < n; ++i)
        out[i] = rev[n - 1 - i];
    out[n] = 0;
    return out;
}

namespace {

int LetterValue(char ch)
{
    if (ch >= 'a' && ch <= 'z') return ch - 'a';
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    return -1;
}

// Reads column letters at p; returns the column or -1 and advances p past the letters.
int ReadColumn(const char*& p)
{
    int v = LetterValue(*p);
    if (v < 0)
        return -1;
    long value = v;
    ++p;
    while (LetterValue(*p) >= 0) {
        // From the second letter on, value counts from 1 instead of 0. AB: 0 becomes 1, then 1 *
        // 26 + 1 + 1 = 28, and the last step takes 1 off to give 27.
        if (value < 26) value += 1;
        value = value * 26 + LetterValue(*p) + 1;
        ++p;
        // Stops before a long run of letters can overflow, but still moves p past them.
        if (value > 100000) {
            while (LetterValue(*p) >= 0) ++p;
            return -1;
        }
    }
    if (value > 25)
        value -= 1;
    return value < 4096 ? static_cast<int>(value) : -1;
}

// Rows run from 1 to GX_MAX_ROW. The limit is tested after each digit, so v cannot overflow; on
// failure row is left unset.
bool ReadRow(const char*& p, uint32_t& row)
{
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    unsigned long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        v = v * 10 + static_cast<unsigned>(*p - '0');
        if (v > GX_MAX_ROW)
            return false;
        ++p;
    }
    if (v < 1)
        return false;
    row = static_cast<uint32_t>(v);
    return true;
}

bool ReadCorner(const char*& p, uint32_t& row, uint32_t& col, bool& colAbs, bool& rowAbs)
{
    colAbs = rowAbs = false;
    if (*p == '$') { colAbs = true; ++p; }
    int c = ReadColumn(p);
    if (c < 0)
        return false;
    col = static_cast<uint32_t>(c);
    if (*p == '$') { rowAbs = true; ++p; }
    return ReadRow(p, row);
}

}  // namespace

int GXParseColumn(const char* text)
{
    const char* p = text;
    int c = ReadColumn(p);
    if (c < 0 || *p != 0)
        return -1;
    return c;
}

// Accepts one cell, or two corners joined by ".", ".." or ":", with nothing after them. out is
// written only on success.
int GXParseReference(const char* text, GX_RANGE* out)
{
    const char* p = text;
    uint32_t r1, c1, r2, c2;
    bool ca1, ra1, ca2, ra2;
    if (!ReadCorner(p, r1, c1, ca1, ra1))
        return 0;
    GX_RANGE r = {};
    if (*p == 0) {
        GXRangeSet(r, r1, c1, r1, c1);
        r.w[2] |= GX_R_SINGLE | (ca1 ? GX_R_COL1_ABS : 0) | (ra1 ? GX_R_ROW1_ABS : 0);
        *out = r;
        return 1;
    }
    if (*p == '.') {
        ++p;
        if (*p == '.') ++p;
    } else if (*p == ':') {
        ++p;
    } else {
        return 0;
    }
    if (!ReadCorner(p, r2, c2, ca2, ra2) || *p != 0)
        return 0;
    GXRangeSet(r, r1, c1, r2, c2);
    r.w[2] |= (ca1 ? GX_R_COL1_ABS : 0) | (ra1 ? GX_R_ROW1_ABS : 0) | (ca2 ? GX_R_COL2_ABS : 0) |
              (ra2 ? GX_R_ROW2_ABS : 0);
    GXNormalizeRange(r);
    *out = r;
    return 1;
}

namespace {

int CornerText(char* out, size_t cap, uint32_t col, uint32_t row, bool colAbs, bool rowAbs)
{
    const char* name = GXColumnName(static_cast<int>(col));
    const char* fmt = colAbs ? (rowAbs ? "$%s$%d" : "$%s%d") : (rowAbs ? "%s$%d" : "%s%d");
    return std::snprintf(out, cap, fmt, name, static_cast<int>(row));
}

// Rows count from 1, columns from 0.
bool RowOk(uint32_t r) { return r >= 1 && r <= GX_MAX_ROW; }

}  // namespace

// Returns text in a shared buffer that the next call overwrites, or null if a corner is off the
// grid. In a range the second corner follows the two dots at n + 2, with cap lowered to match.
const char* GXReferenceText(const GX_RANGE& r)
{
    uint32_t t = GXRangeTop(r), b = GXRangeBottom(r), l = GXRangeLeft(r), rt = GXRangeRight(r);
    bool single = GXRangeIsSingle(r);
    if (!RowOk(t) || l > GX_MAX_COL || (!single && (!RowOk(b) || rt > GX_MAX_COL)))
        return nullptr;
    char* out = GXGetEngineState()->m_szReference;
    size_t cap = sizeof(GXGetEngineState()->m_szReference);
    int n = CornerText(out, cap, l, t, (r.w[2] & GX_R_COL1_ABS) != 0, (r.w[2] & GX_R_ROW1_ABS) != 0);
    if (!single) {
        std::strcpy(out + n, "..");
        CornerText(out + n + 2, cap - n - 2, rt, b, (r.w[2] & GX_R_COL2_ABS) != 0,
                   (r.w[2] & GX_R_ROW2_ABS) != 0);
    }
    return out;
}

// A row outside 1 to GX_MAX_ROW becomes 0, which GXReferenceText refuses. With GX_MR_SINGLE the
// last row and column are ignored and the first-corner marks go to both corners.
GX_RANGE GXMakeRange(int row, int col, int lastRow, int lastCol, int flags)
{
    auto rowOf = [](int v) -> uint32_t { return (v < 1 || v > static_cast<int>(GX_MAX_ROW)) ? 0u : static_cast<uint32_t>(v); };
    auto colOf = [](int v) -> uint32_t { return (v < 0 || v > static_cast<int>(GX_MAX_COL)) ? 0u : static_cast<uint32_t>(v); };
    GX_RANGE r = {};
    if (flags & GX_MR_SINGLE) {
        GXRangeSet(r, rowOf(row), colOf(col), rowOf(row), colOf(col));
        r.w[2] |= GX_R_SINGLE | ((flags & GX_MR_COL1_ABS) ? GX_R_COL1_ABS | GX_R_COL2_ABS : 0) |
                  ((flags & GX_MR_ROW1_ABS) ? GX_R_ROW1_ABS | GX_R_ROW2_ABS : 0);
        return r;
    }
    GXRangeSet(r, rowOf(row), colOf(col), rowOf(lastRow), colOf(lastCol));
    r.w[2] |= ((flags & GX_MR_COL1_ABS) ? GX_R_COL1_ABS : 0) | ((flags & GX_MR_ROW1_ABS) ? GX_R_ROW1_ABS : 0) |
              ((flags & GX_MR_COL2_ABS) ? GX_R_COL2_ABS : 0) | ((flags & GX_MR_ROW2_ABS) ? GX_R_ROW2_ABS : 0);
    GXNormalizeRange(r);
    return r;
}

GX_RANGE GXMakeCellRef(int row, int col, int flags)
{
    return GXMakeRange(row, col, row, col, flags | GX_MR_SINGLE);
}

// Gives 1 when the ranges share a cell. Edges count, so rows 1 to 3 and 3 to 5 meet in row 3. Both
// ranges must be normalized.
int GXRangeTest(const GX_RANGE& a, const GX_RANGE& b)
{
    return (GXRangeTop(a) <= GXRangeBottom(b) && GXRangeTop(b) <= GXRangeBottom(a) &&
            GXRangeLeft(a) <= GXRangeRight(b) && GXRangeLeft(b) <= GXRangeRight(a)) ? 1 : 0;
}

// The "$" marks are not compared, but both ranges must agree on GXRangeIsSingle.
int GXRangeEqual(const GX_RANGE& a, const GX_RANGE& b)
{
    return (GXRangeTop(a) == GXRangeTop(b) && GXRangeBottom(a) == GXRangeBottom(b) &&
            GXRangeLeft(a) == GXRangeLeft(b) && GXRangeRight(a) == GXRangeRight(b) &&
            GXRangeIsSingle(a) == GXRangeIsSingle(b)) ? 1 : 0;
}
