/*
 * Packs a cell font into two words and converts them to and from a LOGFONT or a comma-separated
 * text. Setters first give up the reference on shared font data, because the key to that data is
 * made from the bits they are about to change. GetLogFont takes a reference again and builds the
 * LOGFONT if no font with this description has done so. Bit 0 of m_dw1 records whether this object
 * owns a reference, and copying, assigning and destroying keep the count in step with it.
 */
#include "CGXFont.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CGXAbstractGridProfileImp.h"
#include "CGXAbstractStyleSerializeImp.h"
#include "CGXGridGlobals.h"
#include "GXOwnedObject.h"

IMPLEMENT_SERIAL(CGXFont, CObject, 0)

namespace {
// Weight field 15 (0xF0) and orientation field 511 (0x3FE00000) mean not set; for the size and the
// three flags zero does.
const DWORD kNothingSet = 0x3FE000F0;

// A size in points as the text form writes it: digits, then a fraction after a point, read alike
// in every locale (a negative size counts as none).
double Points(const CString& s)
{
    char* pEnd = NULL;
    const long nWhole = std::strtol((LPCTSTR)s, &pEnd, 10);
    double d = (double)nWhole;
    // For "-0.5" the whole part reads as 0, so only the sign character keeps it from becoming 0.5.
    if (*pEnd == '.' && nWhole >= 0 && s[0] != '-') {
        double dScale = 0.1;
        for (const char* q = pEnd + 1; *q >= '0' && *q <= '9'; q++, dScale /= 10)
            d += (*q - '0') * dScale;
    }
    return d;
}

// Rounds like the platform's MulDiv; -1 when the divisor is 0 or the result does not fit.
int GXMulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product needs 64 bits. Half the divisor is then added away from zero: 40 * 96 / 288
    // gives (3840 + 144) / 288 = 13, and -40 gives -13.
    long long p = (long long)a * b;
    long long half = (c < 0 ? -(long long)c : c) / 2;
    long long q = ((p < 0) != (c < 0)) ? (p - ((p < 0) ? half : -half)) / c : (p + ((p < 0) ? -half : half)) / c;
    if (q > 0x7FFFFFFF || q < -0x7FFFFFFFLL - 1)
        return -1;
    return (int)q;
}
} // namespace

CGXFont::CGXFont() : m_dw1(kNothingSet), m_dw2(GX_NOFACE) {}

CGXFont::CGXFont(const CGXFont& src) : CObject(), m_dw1(src.m_dw1), m_dw2(src.m_dw2)
{
    // A copied bit 0 claims a reference, so the count has to rise with it. If the entry is gone
    // the bit is cleared, or the destructor would give back a reference never taken.
    if (HoldsSharedData()) {
        if (CGXMapFontData::Node* node = GXGetFontFaceTable()->m_mapFontData.Find(SharedKey()))
            ::InterlockedIncrement(&node->value.nRefCount);
        else
            m_dw1 &= ~1u;
    }
}

// The delegated constructor fills the words first, because SetDescription begins by reading bit 0
// to decide whether there is a reference to release.
CGXFont::CGXFont(LPCTSTR lpszDescription) : CGXFont() { SetDescription(lpszDescription); }

CGXFont::~CGXFont() { ReleaseSharedData(); }

void CGXFont::Serialize(CArchive& ar)
{
    if (CGXAbstractStyleSerializeImp* p = GXGetAppData()->m_pStyleSerializeImp)
        p->SerializeFont(*this, ar);
}

void CGXFont::WriteProfile(LPCTSTR pszSection, LPCTSTR pszEntry) const
{
    if (CGXAbstractGridProfileImp* p = GXGetAppData()->m_pProfileImp)
        p->WriteFontProfile(*this, pszSection, pszEntry);
}

CGXFont* AFXAPI GXReadFontObject(CArchive& ar)
{
    // The reader owns the font: a reference to one read before is refused.
    return GX_READ_OWNED(CGXFont, ar);
}

GXByte8 CGXFont::SharedKey() const
{
    // The description without its reference bit, as a 64-bit value shifted right by one.
    const unsigned long long d = (((unsigned long long)m_dw2 << 32) | m_dw1) >> 1;
    GXByte8 k;
    for (int i = 0; i < 8; i++)
        k.b[i] = (BYTE)(d >> (8 * i));
    return k;
}

// Has to run before either word changes, since afterwards the key would name another entry and
// this one's count would never drop. It can be const because only bit 0 changes, which operator==
// ignores.
void CGXFont::ReleaseSharedData() const
{
    if (!HoldsSharedData())
        return;
    CGXMapFontData& map = GXGetFontFaceTable()->m_mapFontData;
    const GXByte8 key = SharedKey();
    if (map.Find(key) != NULL) {
        GXFontData& d = map.SetAt(key);
        if (::InterlockedDecrement(&d.nRefCount) <= 0)
            map.RemoveKey(key);
    }
    const_cast<CGXFont*>(this)->m_dw1 &= ~1u;
}

// The pointer leads into the shared entry, which is removed with its last reference, so fetch it
// again after changing this font instead of keeping it. A second call on an unchanged font takes
// no further reference.
const LOGFONT* CGXFont::GetLogFont() const
{
    CGXMapFontData& map = GXGetFontFaceTable()->m_mapFontData;
    const bool bNewReference = !HoldsSharedData();
    GXFontData& d = map.SetAt(SharedKey());
    if (bNewReference) {
        ::InterlockedIncrement(&d.nRefCount);
        const_cast<CGXFont*>(this)->m_dw1 |= 1u;
    }
    if (!d.bLogFontBuilt) {
        BuildLogFont(d.lf);
        d.bLogFontBuilt = TRUE;
    }
    return &d.lf;
}

// Scales a copy, leaving the shared LOGFONT as it is. The division drops the fraction: -11 at 150
// percent gives -1650 / 100 = -16.
LOGFONT& CGXFont::GetLogFontZoomed(LOGFONT& lf, int nZoom) const
{
    lf = *GetLogFont();
    lf.lfHeight = (LONG)((long long)lf.lfHeight * nZoom / 100);
    return lf;
}

void CGXFont::BuildLogFont(LOGFONT& lf) const
{
    std::memset(&lf, 0, sizeof(lf));
    if (GetIncludeItalic())
        lf.lfItalic = (BYTE)GetItalic();
    if (GetIncludeUnderline())
        lf.lfUnderline = (BYTE)GetUnderline();
    if (GetIncludeStrikeOut())
        lf.lfStrikeOut = (BYTE)GetStrikeOut();
    const CGXFontFaceTable* table = GXGetFontFaceTable();
    // Quarter points times pixels per inch over 288, which is 72 points times 4: 42 (10.5 points)
    // at 96 gives 14. The minus sign asks for character height rather than cell height.
    if (GetIncludeSize())
        lf.lfHeight = -GXMulDiv(SizeField(), table->GetLogPixelsY(), 288);
    if (GetIncludeWeight())
        lf.lfWeight = GetWeight();
    if (GetIncludeOrientation())
        lf.lfEscapement = lf.lfOrientation = GetOrientation();
    if (const GXFaceRecord* r = GetIncludeFaceName() ? table->GetFace(GetFaceIndex()) : NULL) {
        // For "Arial (Greek)" the base length is 5, so only "Arial" goes into the LOGFONT and the
        // character set carries the script. The cap leaves room for the terminator.
        size_t n = r->nBaseLength ? r->nBaseLength : std::strlen(r->szName);
        if (n > LF_FACESIZE - 1)
            n = LF_FACESIZE - 1;
        std::memcpy(lf.lfFaceName, r->szName, n);
        lf.lfFaceName[n] = 0;
        lf.lfCharSet = r->nCharSet;
        lf.lfPitchAndFamily = r->nPitchAndFamily;
        if (GetIncludeOrientation() && GetOrientation() > 0)
            lf.lfPitchAndFamily += 4; // rotated text needs an outline font
    }
}

// Replaces one field and leaves the others alone. A value too wide for the mask loses its upper
// bits, so callers clamp beforehand.
void CGXFont::SetBits(int nShift, DWORD dwMask, DWORD dwValue)
{
    ReleaseSharedData();
    m_dw1 = (m_dw1 & ~(dwMask << nShift)) | ((dwValue & dwMask) << nShift);
}

CGXFont& CGXFont::Assign(const CGXFont& src)
{
    if (*this == src)
        return *this;
    ReleaseSharedData();
    // Bit 0 is left out because the source's reference isn't ours; GetLogFont below takes a
    // separate one if the source has one.
    m_dw1 = src.m_dw1 & ~1u;
    m_dw2 = src.m_dw2;
    if (src.HoldsSharedData())
        GetLogFont();
    return *this;
}

CGXFont& CGXFont::SetWeight(LONG nWeight)
{
    // 15 would read as "not set": weights are kept within 0..1400.
    int n = WeightToField(nWeight);
    SetBits(4, 15, (DWORD)(n < 0 ? 0 : (n > 14 ? 14 : n)));
    return *this;
}

// The value and the flag saying it is set are separate bits, so an explicit FALSE differs from
// never set. Underline and strike-out work the same way.
CGXFont& CGXFont::SetItalic(BOOL b)
{
    SetBits(18, 1, b ? 1 : 0);
    SetBits(1, 1, 1);
    return *this;
}

CGXFont& CGXFont::SetUnderline(BOOL b)
{
    SetBits(19, 1, b ? 1 : 0);
    SetBits(2, 1, 1);
    return *this;
}

CGXFont& CGXFont::SetStrikeOut(BOOL b)
{
    SetBits(20, 1, b ? 1 : 0);
    SetBits(3, 1, 1);
    return *this;
}

CGXFont& CGXFont::SetIncludeItalic(BOOL b)
{
    SetBits(1, 1, b ? 1 : 0);
    return *this;
}

CGXFont& CGXFont::SetIncludeUnderline(BOOL b)
{
    SetBits(2, 1, b ? 1 : 0);
    return *this;
}

CGXFont& CGXFont::SetIncludeStrikeOut(BOOL b)
{
    SetBits(3, 1, b ? 1 : 0);
    return *this;
}

// Weight, size, orientation and face mark "not set" with a special value that overwrites the old
// one. TRUE therefore does nothing, as there is no value to bring back.
CGXFont& CGXFont::SetIncludeWeight(BOOL b)
{
    if (!b)
        SetBits(4, 15, 15);
    return *this;
}

CGXFont& CGXFont::SetIncludeSize(BOOL b)
{
    if (!b)
        SetBits(8, 0x3FF, 0);
    return *this;
}

CGXFont& CGXFont::SetIncludeOrientation(BOOL b)
{
    if (!b)
        SetBits(21, 0x1FF, 511);
    return *this;
}

CGXFont& CGXFont::SetIncludeFaceName(BOOL b)
{
    if (!b)
        SetFaceIndex(GX_NOFACE);
    return *this;
}

CGXFont& CGXFont::SetSize(double dPoints)
{
    // Negative and absurd sizes are clamped into the 10-bit field instead of wrapping.
    double q = dPoints * 4;
    // The negated test also sends NaN to 0, which is "not set". The top, 1023, is 255.75 points,
    // and a finer fraction is cut: 10.6 * 4 = 42.4 is stored as 42.
    DWORD n = !(q > 0) ? 0 : (q >= 1023 ? 1023 : (DWORD)q);
    SetBits(8, 0x3FF, n);
    return *this;
}

CGXFont& CGXFont::SetOrientation(LONG nTenths)
{
    // Any angle is brought into one turn first, so no value can reach the "not set" field 511.
    long n = (long)(nTenths % 3600);
    if (n < 0)
        n += 3600;
    SetBits(21, 0x1FF, (DWORD)(n / 10));
    return *this;
}

CGXFont& CGXFont::SetFaceIndex(int nIndex)
{
    ReleaseSharedData();
    m_dw2 = (m_dw2 & ~0x3FFu) | ((DWORD)nIndex & 0x3FF);
    return *this;
}

CGXFont& CGXFont::SetFaceName(LPCTSTR pszName) { return SetFaceIndex(FaceNameToIndex(pszName)); }

// Looking up an unknown name adds it and uses up an index. A null or empty name, or a new one when
// the indexes have run out, gives GX_NOFACE, so SetFaceName then unsets the face.
int PASCAL CGXFont::FaceNameToIndex(LPCTSTR pszName) { return GXGetFontFaceTable()->FindOrAdd(pszName, 0, 0); }

const GXFaceRecord* PASCAL CGXFont::GetFaceRecord(int nIndex) { return GXGetFontFaceTable()->GetFace(nIndex); }

CString CGXFont::GetFaceName() const
{
    const GXFaceRecord* r = GetIncludeFaceName() ? GetFaceRecord(GetFaceIndex()) : NULL;
    return r ? CString(r->szName) : CString();
}

CGXFont& CGXFont::SetLogFont(const LOGFONT& lf)
{
    ReleaseSharedData();
    const CGXFontFaceTable* table = GXGetFontFaceTable();
    char face[LF_FACESIZE + 1];
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    face[LF_FACESIZE] = 0;
    char name[sizeof(face) + 40];
    const char* script = table->GetScriptName(lf.lfCharSet);
    // A face in another script is known by "face (script)"; without a recorded script name the
    // plain face is the best match.
    if (lf.lfCharSet != ANSI_CHARSET && lf.lfCharSet != DEFAULT_CHARSET && *script && *face)
        std::snprintf(name, sizeof(name), "%s (%s)", face, script);
    else
        std::snprintf(name, sizeof(name), "%s", face);
    SetFaceName(name);
    if (lf.lfHeight == 0) {
        SetBits(8, 0x3FF, 0);
    } else {
        // The sign is dropped, so cell and character heights are read alike: -14 at 96 pixels per
        // inch gives 14 * 288 / 96 = 42, or 10.5 points. An overflow (-1) takes the largest size.
        long h = lf.lfHeight < 0 ? -(long)lf.lfHeight : (long)lf.lfHeight;
        int q = GXMulDiv((int)std::min(h, 0x7FFFFFFFL), 288, table->GetLogPixelsY());
        SetBits(8, 0x3FF, q < 0 || q > 1023 ? 1023 : (DWORD)q);
    }
    SetWeight(lf.lfWeight);
    SetOrientation(lf.lfOrientation);
    SetStrikeOut(lf.lfStrikeOut != 0);
    SetUnderline(lf.lfUnderline != 0);
    SetItalic(lf.lfItalic != 0);
    return *this;
}

CGXFont& CGXFont::SetDefaultFont()
{
    LOGFONT lf;
    std::memset(&lf, 0, sizeof(lf));
    std::strcpy(lf.lfFaceName, "Arial");
    lf.lfPitchAndFamily = 0x22;
#ifdef _WIN32
    // Double-byte systems start from their own GUI font, which has the right script.
    if (::GetSystemMetrics(SM_DBCSENABLED)) {
        HGDIOBJ hFont = ::GetStockObject(DEFAULT_GUI_FONT);
        if (hFont == NULL)
            hFont = ::GetStockObject(SYSTEM_FONT);
        if (hFont != NULL)
            ::GetObjectA(hFont, sizeof(lf), &lf);
    }
#endif
    // Set after the stock font may have replaced the whole structure, so both paths get this
    // height; at 96 pixels per inch it is 33 quarter points, or 8.25.
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    return SetLogFont(lf);
}

// Merges field by field. If this font has weight 400 and the other has 700 and italic, mode 0
// gives 700 italic, mode 1 gives 400 italic, and mode 3 leaves both unset even though the weights
// differ.
CGXFont& CGXFont::ChangeFont(const CGXFont& other, int mode)
{
    if (mode == 2)
        return Assign(other);
    const DWORD dwBefore1 = m_dw1 & ~1u, dwBefore2 = m_dw2;
    const bool bHeld = HoldsSharedData();
    DWORD d1 = m_dw1 & ~1u, d2 = m_dw2;
    auto field = [](DWORD w, int shift, DWORD mask) { return (w >> shift) & mask; };
    auto put = [](DWORD& w, int shift, DWORD mask, DWORD v) { w = (w & ~(mask << shift)) | ((v & mask) << shift); };
    // Each attribute: (word, shift, mask, "not set" value) or a flag with its value bit.
    struct Field { int word; int shift; DWORD mask; DWORD notSet; int valueShift; };
    static const Field fields[] = {
        {1, 4, 15, 15, -1},      // weight
        {1, 1, 1, 0, 18},        // italic
        {1, 2, 1, 0, 19},        // underline
        {1, 3, 1, 0, 20},        // strike-out
        {1, 8, 0x3FF, 0, -1},    // size
        {1, 21, 0x1FF, 511, -1}, // orientation
        {2, 0, 0x3FF, 1023, -1}, // face
    };
    for (const Field& f : fields) {
        DWORD& mine = f.word == 1 ? d1 : d2;
        const DWORD theirs = f.word == 1 ? other.m_dw1 : other.m_dw2;
        const bool otherSets = field(theirs, f.shift, f.mask) != f.notSet;
        const bool thisSets = field(mine, f.shift, f.mask) != f.notSet;
        if (!otherSets)
            continue;
        bool take = false;
        if (mode == 3) {
            put(mine, f.shift, f.mask, f.notSet);
        } else if (mode == 0) {
            take = true;
        } else {
            take = !thisSets;
        }
        if (take) {
            put(mine, f.shift, f.mask, field(theirs, f.shift, f.mask));
            if (f.valueShift >= 0)
                put(mine, f.valueShift, 1, field(theirs, f.valueShift, 1));
        }
    }
    // The merge ran on copies, so an unchanged description keeps its reference and a changed one
    // is released while m_dw1 and m_dw2 still form the old key.
    if (bHeld && (d1 != dwBefore1 || d2 != dwBefore2)) {
        ReleaseSharedData();
        m_dw1 = d1;
        m_dw2 = d2;
    } else {
        m_dw1 = d1 | (m_dw1 & 1u);
        m_dw2 = d2;
    }
    return *this;
}

// A one-way test: each attribute the other font sets must be set here to the same value, while
// extras here don't matter. A font that sets nothing matches any font.
BOOL CGXFont::MatchesIncluded(const CGXFont& o) const
{
    if (o.GetIncludeWeight() && (!GetIncludeWeight() || GetWeight() != o.GetWeight()))
        return FALSE;
    if (o.GetIncludeItalic() && (!GetIncludeItalic() || GetItalic() != o.GetItalic()))
        return FALSE;
    if (o.GetIncludeUnderline() && (!GetIncludeUnderline() || GetUnderline() != o.GetUnderline()))
        return FALSE;
    if (o.GetIncludeStrikeOut() && (!GetIncludeStrikeOut() || GetStrikeOut() != o.GetStrikeOut()))
        return FALSE;
    if (o.GetIncludeSize() && (!GetIncludeSize() || GetSize() != o.GetSize()))
        return FALSE;
    if (o.GetIncludeOrientation() && (!GetIncludeOrientation() || GetOrientation() != o.GetOrientation()))
        return FALSE;
    if (o.GetIncludeFaceName() && (!GetIncludeFaceName() || GetFaceIndex() != o.GetFaceIndex()))
        return FALSE;
    return TRUE;
}

BOOL CGXFont::IsEmpty() const { return *this == CGXFont(); }

// Always writes six separating commas, so a field's place tells what it is: Arial, 10.5 points,
// weight 700 and italic give "Arial,10.5,700,1,,,".
CString CGXFont::GetDescription() const
{
    CString s, part;
    s = GetFaceName();
    s += ",";
    if (GetIncludeSize()) {
        // Quarter points: the fraction is written when there is one ("10.5", "8.25"), with a
        // point whatever the locale.
        static const char* const kQuarters[] = {"", ".25", ".5", ".75"};
        const long nQuarters = std::lround(GetSize() * 4);
        part.Format("%ld%s", nQuarters / 4, kQuarters[nQuarters % 4]);
        s += part;
    }
    s += ",";
    if (GetIncludeWeight()) {
        part.Format("%ld", (long)GetWeight());
        s += part;
    }
    s += ",";
    if (GetIncludeItalic())
        s += GetItalic() ? "1" : "0";
    s += ",";
    if (GetIncludeUnderline())
        s += GetUnderline() ? "1" : "0";
    s += ",";
    if (GetIncludeStrikeOut())
        s += GetStrikeOut() ? "1" : "0";
    s += ",";
    if (GetIncludeOrientation()) {
        part.Format("%ld", (long)GetOrientation());
        s += part;
    }
    return s;
}

void CGXFont::SetDescription(LPCTSTR lpszDescription)
{
    ReleaseSharedData();
    m_dw1 = kNothingSet;
    m_dw2 = GX_NOFACE;
    if (lpszDescription == NULL)
        return;
    CString fields[7];
    int n = 0;
    // n counts finished fields. "Arial,10.5" ends with n at 2 and the other fields empty, so those
    // attributes stay unset; text after the seventh field is ignored.
    for (const char* p = lpszDescription; n < 7; p++) {
        if (*p == ',' || *p == 0) {
            n++;
            if (*p == 0)
                break;
        } else {
            fields[n] += *p;
        }
    }
    auto number = [](const CString& s) { return std::strtol((LPCTSTR)s, NULL, 10); };
    if (!fields[0].IsEmpty())
        SetFaceName(fields[0]);
    if (!fields[1].IsEmpty())
        SetSize(Points(fields[1]));
    if (!fields[2].IsEmpty())
        SetWeight(number(fields[2]));
    if (!fields[3].IsEmpty())
        SetItalic(number(fields[3]) != 0);
    if (!fields[4].IsEmpty())
        SetUnderline(number(fields[4]) != 0);
    if (!fields[5].IsEmpty())
        SetStrikeOut(number(fields[5]) != 0);
    if (n >= 7 && !fields[6].IsEmpty())
        SetOrientation(number(fields[6]));
}
