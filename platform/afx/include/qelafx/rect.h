// Value types of the window layer: points, sizes and rectangles over the Win32 structures. Portable:
// the grid's geometry uses them natively too.
#pragma once

#include <windows.h>

// Wraps the Win32 point, size and rectangle structures in classes that add operators and
// conversions but no data members, so an object has the layout of its base structure. Points and
// sizes convert into one another, and the rectangle code takes both as offsets or corners. The
// rectangle's operators forward to its named methods, so a change to OffsetRect, InflateRect,
// IntersectRect or UnionRect also changes the matching operators. No method normalizes its input:
// a rectangle may hold right < left until NormalizeRect is called, and the emptiness tests count
// such a rectangle as empty.
class CSize;
class CRect;

class CPoint : public tagPOINT {
public:
    CPoint() { x = 0; y = 0; } // zeroed, unlike the classic library, so no garbage escapes
    CPoint(int initX, int initY) { x = initX; y = initY; }
    CPoint(POINT initPt) { x = initPt.x; y = initPt.y; }
    CPoint(SIZE initSize) { x = initSize.cx; y = initSize.cy; }
    // Unpacks x from the low word and y from the high word, as in a mouse message's lParam. The
    // casts to short keep the sign: 0xFFFF0005 gives (5, -1), where a plain widening would give y
    // = 65535.
    explicit CPoint(DWORD dwPoint) { x = (short)LOWORD(dwPoint); y = (short)HIWORD(dwPoint); }

    void Offset(int xOffset, int yOffset) { x += xOffset; y += yOffset; }
    void Offset(POINT point) { x += point.x; y += point.y; }
    void Offset(SIZE size) { x += size.cx; y += size.cy; }
    BOOL operator==(POINT point) const { return x == point.x && y == point.y; }
    BOOL operator!=(POINT point) const { return x != point.x || y != point.y; }
    void operator+=(SIZE size) { x += size.cx; y += size.cy; }
    void operator-=(SIZE size) { x -= size.cx; y -= size.cy; }
    void operator+=(POINT point) { x += point.x; y += point.y; }
    void operator-=(POINT point) { x -= point.x; y -= point.y; }
    inline CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    inline CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    inline CPoint operator-() const { return CPoint(-x, -y); }
    inline CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    inline CSize operator-(POINT point) const;
};

class CSize : public tagSIZE {
public:
    CSize() { cx = 0; cy = 0; }
    CSize(int initCX, int initCY) { cx = initCX; cy = initCY; }
    CSize(SIZE initSize) { cx = initSize.cx; cy = initSize.cy; }
    CSize(POINT initPt) { cx = initPt.x; cy = initPt.y; }
    explicit CSize(DWORD dwSize) { cx = (short)LOWORD(dwSize); cy = (short)HIWORD(dwSize); }

    BOOL operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    BOOL operator!=(SIZE size) const { return cx != size.cx || cy != size.cy; }
    void operator+=(SIZE size) { cx += size.cx; cy += size.cy; }
    void operator-=(SIZE size) { cx -= size.cx; cy -= size.cy; }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }
    CPoint operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }
};

// Defined down here because it returns a CSize by value, which needs the complete class. The
// difference of two points is a size, while a point plus or minus a size stays a point.
inline CSize CPoint::operator-(POINT point) const
{
    return CSize(x - point.x, y - point.y);
}

class CRect : public tagRECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& srcRect) { left = srcRect.left; top = srcRect.top; right = srcRect.right; bottom = srcRect.bottom; }
    CRect(LPCRECT lpSrcRect) { *(RECT*)this = *lpSrcRect; }
    // The far corner is origin plus extent: point (10, 20) with size (30, 40) gives (10, 20, 40,
    // 60).
    CRect(POINT point, SIZE size) { left = point.x; top = point.y; right = point.x + size.cx; bottom = point.y + size.cy; }
    CRect(POINT topLeft, POINT bottomRight) { left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y; }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(right - left, bottom - top); }
    // Views left and top in place as a point, so writing through the reference moves that corner.
    // This relies on RECT storing left, top, right, bottom in that order and on CPoint having no
    // members or virtual functions of its own; BottomRight steps one CPoint further.
    CPoint& TopLeft() { return *((CPoint*)this); }
    CPoint& BottomRight() { return *((CPoint*)this + 1); }
    const CPoint& TopLeft() const { return *((const CPoint*)this); }
    const CPoint& BottomRight() const { return *((const CPoint*)this + 1); }
    // Integer division drops the fraction toward zero: edges 0 and 5 give 2, edges -5 and 0 give
    // -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    void SwapLeftRight() { LONG t = left; left = right; right = t; }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Wider than IsRectNull: (5, 5, 5, 9) is empty but not null, and an inverted rectangle is
    // empty too.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // The right and bottom edges are outside, so adjoining rectangles never both claim a point:
    // (0, 0, 10, 10) contains (9, 9) but not (10, 9).
    BOOL PtInRect(POINT point) const { return point.x >= left && point.x < right && point.y >= top && point.y < bottom; }

    void SetRect(int x1, int y1, int x2, int y2) { left = x1; top = y1; right = x2; bottom = y2; }
    void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    void CopyRect(LPCRECT lpSrcRect) { *(RECT*)this = *lpSrcRect; }
    BOOL EqualRect(LPCRECT r) const { return left == r->left && top == r->top && right == r->right && bottom == r->bottom; }

    void InflateRect(int x, int y) { left -= x; top -= y; right += x; bottom += y; }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    // The argument is read as four separate margins, not as an area; each side moves outward by
    // the field of the same name.
    void InflateRect(LPCRECT r) { left -= r->left; top -= r->top; right += r->right; bottom += r->bottom; }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    // Nothing stops the sides from crossing: (0, 0, 10, 10) deflated by 6 becomes (6, 6, 4, 4),
    // which IsRectEmpty reports as empty.
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(LPCRECT r) { left += r->left; top += r->top; right -= r->right; bottom -= r->bottom; }
    void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }
    void OffsetRect(int x, int y) { left += x; right += x; top += y; bottom += y; }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    // Each axis is swapped on its own, so (10, 20, 0, 5) becomes (0, 5, 10, 20).
    void NormalizeRect()
    {
        if (left > right) SwapLeftRight();
        if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
    }

    // Empty results are set to all zeros, as the system's rectangle calls do.
    BOOL IntersectRect(LPCRECT r1, LPCRECT r2)
    {
        // The edges are gathered in locals before anything is stored, so r1 or r2 may point to
        // this object, as operator&= does. The overlap takes the larger left and top and the
        // smaller right and bottom: (0, 0, 10, 10) with (5, 5, 20, 20) gives (5, 5, 10, 10).
        LONG l = r1->left > r2->left ? r1->left : r2->left;
        LONG t = r1->top > r2->top ? r1->top : r2->top;
        LONG r = r1->right < r2->right ? r1->right : r2->right;
        LONG b = r1->bottom < r2->bottom ? r1->bottom : r2->bottom;
        // Rectangles that merely share an edge have r == l and count as not overlapping.
        if (r <= l || b <= t) { SetRectEmpty(); return FALSE; }
        SetRect(l, t, r, b);
        return TRUE;
    }
    BOOL UnionRect(LPCRECT r1, LPCRECT r2)
    {
        // Copies come first because operator|= passes this object as r1, and the result would
        // otherwise overwrite an input.
        CRect a(r1), b(r2);
        // An empty operand is ignored whatever its coordinates; otherwise (0, 0, 0, 50) would
        // stretch the result to the left and down.
        if (a.IsRectEmpty()) { if (b.IsRectEmpty()) { SetRectEmpty(); return FALSE; } *this = b; return TRUE; }
        if (b.IsRectEmpty()) { *this = a; return TRUE; }
        // The result is the bounding box, gaps included: (0, 0, 10, 10) and (20, 5, 30, 15) give
        // (0, 0, 30, 15).
        SetRect(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom);
        return TRUE;
    }
    BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2);

    void operator=(const RECT& srcRect) { CopyRect(&srcRect); }
    BOOL operator==(const RECT& rect) const { return EqualRect(&rect); }
    BOOL operator!=(const RECT& rect) const { return !EqualRect(&rect); }
    void operator+=(POINT point) { OffsetRect(point); }
    void operator+=(SIZE size) { OffsetRect(size); }
    // The operand's type picks the meaning: a point or size moves the rectangle, a rectangle
    // pointer grows it by margins.
    void operator+=(LPCRECT r) { InflateRect(r); }
    void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    void operator-=(LPCRECT r) { DeflateRect(r); }
    void operator&=(const RECT& rect) { IntersectRect(this, &rect); }
    void operator|=(const RECT& rect) { UnionRect(this, &rect); }
    CRect operator+(POINT pt) const { CRect r(*this); r.OffsetRect(pt); return r; }
    CRect operator-(POINT pt) const { CRect r(*this); r.OffsetRect(-pt.x, -pt.y); return r; }
    CRect operator+(SIZE size) const { CRect r(*this); r.OffsetRect(size); return r; }
    CRect operator-(SIZE size) const { CRect r(*this); r.OffsetRect(-size.cx, -size.cy); return r; }
    CRect operator+(LPCRECT lpRect) const { CRect r(*this); r.InflateRect(lpRect); return r; }
    CRect operator-(LPCRECT lpRect) const { CRect r(*this); r.DeflateRect(lpRect); return r; }
    CRect operator&(const RECT& rect2) const { CRect r; r.IntersectRect(this, &rect2); return r; }
    CRect operator|(const RECT& rect2) const { CRect r; r.UnionRect(this, &rect2); return r; }
};

// The part of r1 not covered by r2, when that part is a rectangle; otherwise r1 itself.
inline BOOL CRect::SubtractRect(LPCRECT r1, LPCRECT r2)
{
    // Works on a copy of r1 and a separate overlap, so this object is written only once both
    // sources have been read.
    CRect a(r1), inter;
    if (a.IsRectEmpty()) { SetRectEmpty(); return FALSE; }
    if (!inter.IntersectRect(r1, r2)) { *this = a; return TRUE; }
    if (inter == a) { SetRectEmpty(); return FALSE; }
    // The overlap spans the full height, so cutting it off at the left or right leaves one
    // rectangle: (0, 0, 10, 10) minus (6, -5, 20, 20) overlaps in (6, 0, 10, 10) and leaves (0, 0,
    // 6, 10). An overlap touching neither side, such as (4, 0, 6, 10), would leave two pieces, so
    // r1 is kept whole.
    if (inter.top == a.top && inter.bottom == a.bottom) {
        if (inter.left == a.left) { a.left = inter.right; *this = a; return TRUE; }
        if (inter.right == a.right) { a.right = inter.left; *this = a; return TRUE; }
    }
    if (inter.left == a.left && inter.right == a.right) {
        if (inter.top == a.top) { a.top = inter.bottom; *this = a; return TRUE; }
        if (inter.bottom == a.bottom) { a.bottom = inter.top; *this = a; return TRUE; }
    }
    *this = a;
    return TRUE;
}
