// The process-wide table of font faces, so that a font names its face with a 10-bit index, and
// the shared font data that fonts hold by reference.
//
// Faces come from two sources: the faces enumerated on the display at start-up (sorted by name)
// and faces added later by name. Indexes are handed out in order of first use; index 1023 means
// no face.
#pragma once

#include <afx.h>

#include "CGXMapFontData.h"

#define GX_NOFACE 1023

struct GXFaceRecord {
    char szName[67];        // NUL-terminated
    BYTE nBaseLength;       // length of the face name when szName is "face (script)"; 0 for a plain face
    BYTE nPitchAndFamily;
    BYTE nCharSet;
    DWORD dwFlags;          // bits 0-9 index, 10-12 font type, 13 enumerated, 14 plain face name

    int GetIndex() const { return (int)(dwFlags & 0x3FF); }
};

// One font as the display's enumeration reports it.
struct GXEnumeratedFont {
    LPCSTR pszFace;
    LPCSTR pszScript;
    BYTE nCharSet;
    BYTE nPitchAndFamily;
    int nFontType;
};

class CGXFontFaceTable {
public:
    enum { nMaxFaces = GX_NOFACE, nMaxEnumerated = 65536 };

    CGXFontFaceTable();
    ~CGXFontFaceTable();
    CGXFontFaceTable(const CGXFontFaceTable&) = delete;
    CGXFontFaceTable& operator=(const CGXFontFaceTable&) = delete;

    // Fills the table from the display's fonts, in enumeration order: a plain record for every new
    // face name and a "face (script)" record for every font; then "Arial" takes the first index.
    // Pixels per inch of 0 (no display) count as 96.
    void Build(const GXEnumeratedFont* pFonts, int nCount, int nLogPixelsX, int nLogPixelsY);

    // Builds the table from the fonts of the "DISPLAY" device (Windows); without a display the
    // table stays empty.
    void BuildFromDisplay();

    int FindOrAdd(LPCTSTR pszName, BYTE nPitchAndFamily, BYTE nCharSet);
    const GXFaceRecord* GetFace(int nIndex) const;
    BYTE GetCharSet(int nIndex) const;
    // The script name that the enumeration reported for a character set; empty when none.
    LPCTSTR GetScriptName(BYTE nCharSet) const { return m_aszScripts[nCharSet]; }

    int GetLogPixelsX() const { return m_nLogPixelsX; }
    int GetLogPixelsY() const { return m_nLogPixelsY; }
    int GetEnumeratedCount() const { return m_nFaces; }
    int GetIndexCount() const { return m_nIndexes; }

    CGXMapFontData m_mapFontData;

private:
    GXFaceRecord* Find(LPCTSTR pszName) const;
    void Reset();

    int m_nLogPixelsY;
    int m_nLogPixelsX;
    GXFaceRecord* m_pFaces;       // enumerated, sorted by name
    int m_nFaces;
    GXFaceRecord** m_ppAdded;     // added later, sorted by name
    int m_nAdded;
    GXFaceRecord* m_apIndex[nMaxFaces];
    int m_nIndexes;
    char m_aszScripts[256][32];
};

CGXFontFaceTable* AFXAPI GXGetFontFaceTable();
