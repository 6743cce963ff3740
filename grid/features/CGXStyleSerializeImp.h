// The archive form of styles and of their fonts, brushes and pens. Styles are written as version
// 6 and read back from every version 1 to 6; fonts are written as version 2 and read from 1 and 2.
// A newer version raises the bad-schema archive exception before the object changes.
#pragma once

#include "CGXAbstractStyleSerializeImp.h"

class CGXStyleSerializeImp : public CGXAbstractStyleSerializeImp {
public:
    enum { nStyleVersion = 6, nFontVersion = 2 };

    void SerializeFont(CGXFont& font, CArchive& ar) override;
    void SerializeBrush(CGXBrush& brush, CArchive& ar) override;
    void SerializePen(CGXPen& pen, CArchive& ar) override;
    void SerializeStyle(CGXStyle& style, CArchive& ar, const CGXStylesMap* pStylesMap) override;

    // A packed colour as the archive holds it: colour-table colours as their current RGB with 254 -
    // index in the top byte, others with their kind in the top byte.
    static DWORD PASCAL ColorToArchive(unsigned nType, DWORD dwValue);
    static void PASCAL ColorFromArchive(DWORD dw, unsigned& nType, DWORD& dwValue);

private:
    void StoreStyle(CGXStyle& style, CArchive& ar, const CGXStylesMap* pStylesMap);
    void LoadStyle(CGXStyle& style, CArchive& ar, const CGXStylesMap* pStylesMap);
    void LoadFontVersion1(CGXFont& font, CArchive& ar);
};

void AFXAPI GXInstallStyleSerialize();
