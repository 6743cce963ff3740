/*
 * Stores one attribute value in an 8-byte union tagged by m_vtType and converts it on demand to
 * text, integer or double. SetText sorts incoming text into empty, number, short text or long
 * text, and the getters, Clone and IsEqual then go by the tag. A long text is the one kind that
 * owns heap memory, so FreeText runs before a new value is put in place.
 */
#include "CGXUserAttribute.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CGXAbstractNumberFormattingImp.h"
#include "CGXGridGlobals.h"
#include "GXByte8Archive.h"

IMPLEMENT_SERIAL(CGXUserAttribute, CGXAbstractUserAttribute, 0)

CGXUserAttribute::CGXUserAttribute() : m_vtType(vtEmpty) { std::memset(&m_value, 0, sizeof(m_value)); }

// Passes false for bAllowEmptyType, so a NULL or empty string gives a short text of length 0,
// whereas SetValue turns it into vtEmpty.
CGXUserAttribute::CGXUserAttribute(LPCTSTR pszValue) : CGXUserAttribute() { SetText(pszValue, false); }

CGXUserAttribute::CGXUserAttribute(const CString& strValue) : CGXUserAttribute() { SetText(strValue, false); }

CGXUserAttribute::CGXUserAttribute(DWORD dw) : CGXUserAttribute()
{
    m_vtType = vtDWord;
    m_value.dw = dw;
}

CGXUserAttribute::CGXUserAttribute(LONG l) : CGXUserAttribute()
{
    m_vtType = vtLong;
    m_value.l = l;
}

CGXUserAttribute::CGXUserAttribute(double d) : CGXUserAttribute()
{
    m_vtType = vtDouble;
    m_value.d = d;
}

CGXUserAttribute::~CGXUserAttribute() { FreeText(); }

void CGXUserAttribute::FreeText()
{
    if (m_vtType == vtText)
        delete[] m_value.psz;
    // All 8 bytes are cleared, not just the member in use, because IsEqual compares short texts
    // over the full width and Text copies all 8.
    std::memset(&m_value, 0, sizeof(m_value));
    m_vtType = vtEmpty;
}

BOOL PASCAL CGXUserAttribute::IsNumberText(LPCTSTR pszText, double& d)
{
    CGXAbstractNumberFormattingImp* imp = GXGetAppData()->m_pNumberFormattingImp;
    if (imp == NULL || pszText == NULL || *pszText == 0 || !imp->GetNumber(pszText, d))
        return FALSE;
    char back[64];
    // The round trip protects the spelling: "1.5" prints back unchanged and counts as a number,
    // while "1.50" and "007", read as 1.5 and 7, print differently and stay texts.
    std::snprintf(back, sizeof(back), "%.13g", d);
    return std::strcmp(back, pszText) == 0;
}

void CGXUserAttribute::SetText(LPCTSTR pszText, bool bAllowEmptyType)
{
    FreeText();
    if (pszText == NULL)
        pszText = "";
    double d;
    const size_t n = std::strlen(pszText);
    if (bAllowEmptyType && n == 0) {
        m_vtType = vtEmpty;
    } else if (IsNumberText(pszText, d)) {
        // Decided before the length is looked at, so with number formatting installed a long
        // numeral such as 1234567890 becomes a double and not a heap text.
        m_vtType = vtDouble;
        m_value.d = d;
    } else if (n > 8) {
        m_vtType = vtText;
        m_value.psz = new char[n + 1];
        std::memcpy(m_value.psz, pszText, n + 1);
    } else {
        m_vtType = vtShortText;
        std::memcpy(m_value.sz, pszText, n); // no terminator when it takes all 8
    }
}

CGXAbstractUserAttribute& CGXUserAttribute::SetValue(LPCTSTR pszValue)
{
    SetText(pszValue, true);
    return *this;
}

void CGXUserAttribute::SetByte8(const BYTE* pb)
{
    FreeText();
    m_vtType = vtByte8;
    std::memcpy(m_value.b, pb, 8);
}

// Meant for the two text types; for another type the raw value bytes would be read as characters.
// A short text comes back in a static buffer that the next call overwrites, so use or copy it at
// once.
LPCTSTR CGXUserAttribute::Text() const
{
    // Short texts need a terminator of their own.
    static char buf[9];
    if (m_vtType == vtText)
        return m_value.psz;
    std::memcpy(buf, m_value.sz, 8);
    buf[8] = 0;
    return buf;
}

const CString& CGXUserAttribute::GetValue() const
{
    CString& s = SharedText();
    switch (m_vtType) {
    case vtEmpty:
        s.Empty();
        break;
    case vtLong:
        s.Format("%ld", (long)m_value.l);
        break;
    case vtDWord:
        s.Format("%lu", (unsigned long)m_value.dw);
        break;
    case vtShortText:
    case vtText:
        s = Text();
        break;
    case vtDouble:
        s.Format("%.13g", m_value.d);
        break;
    case vtByte8: {
        DWORD w[2];
        std::memcpy(w, m_value.b, 8);
        // Each word takes eight hex digits, so the words 1 and 255 give 00000001000000ff.
        s.Format("%08x%08x", (unsigned)w[0], (unsigned)w[1]);
        break;
    }
    default:
        s = "Value?";
        break;
    }
    return s;
}

LONG CGXUserAttribute::GetLongValue() const
{
    switch (m_vtType) {
    case vtLong:
        return m_value.l;
    case vtDWord:
        // Values above 2147483647 come out negative: 4294967295 gives -1.
        return (LONG)m_value.dw;
    case vtShortText:
    case vtText:
        return (LONG)std::strtol(Text(), NULL, 10);
    case vtDouble: {
        // Truncated toward zero; values beyond 32 bits are clamped instead of overflowing.
        const double d = m_value.d;
        // NaN is the one value that differs from itself; it gives 0.
        if (!(d == d))
            return 0;
        if (d >= 2147483647.0)
            return 0x7FFFFFFF;
        if (d <= -2147483648.0)
            return (LONG)0x80000000u;
        return (LONG)d;
    }
    default:
        return 0;
    }
}

double CGXUserAttribute::GetDoubleValue() const
{
    switch (m_vtType) {
    case vtLong:
        return m_value.l;
    case vtDWord:
        return m_value.dw;
    case vtShortText:
    case vtText:
        return std::strtod(Text(), NULL);
    case vtDouble:
        return m_value.d;
    default:
        return 0.0;
    }
}

CGXAbstractUserAttribute* CGXUserAttribute::Clone() const
{
    CGXUserAttribute* p = new CGXUserAttribute();
    p->m_vtType = m_vtType;
    // This copies the heap pointer of a long text too, so the clone must then get a buffer of its
    // own, or both destructors would delete the same one. The id is not carried over;
    // CGXUserAttributeMap sets it on the copies it stores.
    p->m_value = m_value;
    if (m_vtType == vtText) {
        const size_t n = std::strlen(m_value.psz);
        p->m_value.psz = new char[n + 1];
        std::memcpy(p->m_value.psz, m_value.psz, n + 1);
    }
    return p;
}

BOOL CGXUserAttribute::IsEqual(const CGXAbstractUserAttribute& other) const
{
    const CGXUserAttribute* o = dynamic_cast<const CGXUserAttribute*>(&other);
    // Types must match exactly, so a long 1 and a double 1.0 are not equal.
    if (o == NULL || m_nId != other.m_nId || m_vtType != o->m_vtType)
        return FALSE;
    switch (m_vtType) {
    case vtEmpty:
        return TRUE;
    case vtLong:
    case vtDWord:
        // Both integer types occupy the same 32 bits of the union, so one comparison serves for
        // either.
        return m_value.dw == o->m_value.dw;
    case vtShortText:
        return std::memcmp(m_value.sz, o->m_value.sz, 8) == 0;
    case vtText:
        return std::strcmp(m_value.psz, o->m_value.psz) == 0;
    case vtDouble:
        return m_value.d == o->m_value.d;
    case vtByte8:
        return std::memcmp(m_value.b, o->m_value.b, 8) == 0;
    default:
        return FALSE;
    }
}

void CGXUserAttribute::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (BYTE)m_vtType;
        if (m_vtType == vtShortText || m_vtType == vtText) {
            ar << CString(Text());
        } else {
            GXWriteByte8(ar, m_value.b);
        }
    } else {
        // Everything is read before the value changes, so a short archive leaves it as it was.
        BYTE type;
        ar >> type;
        if (type == vtShortText || type == vtText) {
            CString s;
            ar >> s;
            FreeText();
            // The length read, not the stored tag, picks between heap and in-place text, so the
            // tag always agrees with who owns the memory.
            const int n = s.GetLength();
            if (n > 8) {
                m_vtType = vtText;
                m_value.psz = new char[n + 1];
                std::memcpy(m_value.psz, (LPCTSTR)s, n + 1);
            } else {
                m_vtType = vtShortText;
                std::memcpy(m_value.sz, (LPCTSTR)s, n);
            }
        } else {
            BYTE b[8];
            GXReadByte8(ar, b);
            FreeText();
            // Neither text type reaches this point, so FreeText will not later take these raw
            // bytes for a heap pointer.
            m_vtType = type;
            std::memcpy(m_value.b, b, 8);
        }
    }
}
