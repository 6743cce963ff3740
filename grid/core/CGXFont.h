// A cell font as one packed 64-bit description; each attribute is either set or not set.
//   first word:  bit 0 holds a reference on shared font data; bits 1-3 italic, underline and
//                strike-out are set; bits 4-7 weight / 100 (15: not set); bits 8-17 size in
//                quarter points (0: not set); bits 18-20 italic, underline and strike-out values;
//                bits 21-29 orientation in degrees (511: not set)
//   second word: bits 0-9 face index (1023: not set)
// The logical font of a description is built once and shared by every font with that description.
#pragma once

#include <afx.h>

#include "CGXFontFaceTable.h"

class CGXFont : public CObject {
    DECLARE_SERIAL(CGXFont)
public:
    CGXFont();
    CGXFont(const CGXFont& src);
    explicit CGXFont(LPCTSTR lpszDescription);
    ~CGXFont() override;
    CGXFont& operator=(const CGXFont& src) { return Assign(src); }

    void Serialize(CArchive& ar) override;
    void WriteProfile(LPCTSTR pszSection, LPCTSTR pszEntry) const;

    CGXFont& Assign(const CGXFont& src);
    CGXFont& SetWeight(LONG nWeight);
    CGXFont& SetItalic(BOOL b);
    CGXFont& SetUnderline(BOOL b);
    CGXFont& SetStrikeOut(BOOL b);
    CGXFont& SetIncludeItalic(BOOL b);
    CGXFont& SetIncludeUnderline(BOOL b);
    CGXFont& SetIncludeStrikeOut(BOOL b);
    CGXFont& SetIncludeWeight(BOOL b);
    CGXFont& SetIncludeSize(BOOL b);
    CGXFont& SetIncludeOrientation(BOOL b);
    CGXFont& SetIncludeFaceName(BOOL b);
    CGXFont& SetSize(double dPoints);
    CGXFont& SetOrientation(LONG nTenthsOfDegree);
    CGXFont& SetFaceIndex(int nIndex);
    CGXFont& SetFaceName(LPCTSTR pszName);
    CGXFont& SetLogFont(const LOGFONT& lf);
    CGXFont& AssignLogFont(const LOGFONT& lf) { return SetLogFont(lf); }
    CGXFont& SetDefaultFont();
    // Mode 0 override, 1 add what is missing, 2 copy, 3 remove what the other sets.
    CGXFont& ChangeFont(const CGXFont& other, int mode);

    BOOL GetIncludeWeight() const { return WeightField() != 15; }
    LONG GetWeight() const { return WeightFromField(WeightField()); }
    BOOL GetIncludeItalic() const { return (m_dw1 >> 1) & 1; }
    BOOL GetItalic() const { return (m_dw1 >> 18) & 1; }
    BOOL GetIncludeUnderline() const { return (m_dw1 >> 2) & 1; }
    BOOL GetUnderline() const { return (m_dw1 >> 19) & 1; }
    BOOL GetIncludeStrikeOut() const { return (m_dw1 >> 3) & 1; }
    BOOL GetStrikeOut() const { return (m_dw1 >> 20) & 1; }
    BOOL GetIncludeSize() const { return SizeField() != 0; }
    double GetSize() const { return SizeFromField(SizeField()); }
    BOOL GetIncludeOrientation() const { return OrientationField() != 511; }
    LONG GetOrientation() const { return OrientationFromField(OrientationField()); }
    BOOL GetIncludeFaceName() const { return GetFaceIndex() != GX_NOFACE; }
    int GetFaceIndex() const { return (int)(m_dw2 & 0x3FF); }
    // The face's name; empty when no face is set.
    CString GetFaceName() const;

    BOOL MatchesIncluded(const CGXFont& other) const;
    BOOL IsEmpty() const;

    // The shared logical font of this description, taking a reference on first use.
    const LOGFONT* GetLogFont() const;
    LOGFONT& GetLogFontZoomed(LOGFONT& lf, int nZoom) const;
    // Drops the reference on shared font data, if any.
    void ReleaseSharedData() const;
    BOOL HoldsSharedData() const { return m_dw1 & 1; }

    // Text form "face,size,weight,italic,underline,strike-out,orientation", empty fields for
    // attributes that are not set.
    CString GetDescription() const;
    void SetDescription(LPCTSTR lpszDescription);

    bool operator==(const CGXFont& o) const { return (m_dw1 & ~1u) == (o.m_dw1 & ~1u) && m_dw2 == o.m_dw2; }
    bool operator!=(const CGXFont& o) const { return !(*this == o); }

    static int PASCAL WeightToField(LONG nWeight) { return (int)(nWeight / 100); }
    static LONG PASCAL WeightFromField(int nField) { return (LONG)nField * 100; }
    static double PASCAL SizeFromField(int nField) { return nField * 0.25; }
    static LONG PASCAL OrientationFromField(int nField) { return (LONG)nField * 10; }
    static int PASCAL FaceNameToIndex(LPCTSTR pszName);
    static const GXFaceRecord* PASCAL GetFaceRecord(int nIndex);

    DWORD m_dw1;
    DWORD m_dw2;

private:
    int WeightField() const { return (int)((m_dw1 >> 4) & 15); }
    int SizeField() const { return (int)((m_dw1 >> 8) & 0x3FF); }
    int OrientationField() const { return (int)((m_dw1 >> 21) & 0x1FF); }
    void SetBits(int nShift, DWORD dwMask, DWORD dwValue);
    GXByte8 SharedKey() const;
    void BuildLogFont(LOGFONT& lf) const;
};

// Reads a font written as an object reference; NULL for a null reference.
CGXFont* AFXAPI GXReadFontObject(CArchive& ar);
