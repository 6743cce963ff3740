// Archive form of styles and their parts; installed by the grid's features. Without it the
// value types read and write nothing.
#pragma once

#include <afx.h>

class CGXFont;
class CGXBrush;
class CGXPen;
class CGXStyle;
class CGXStylesMap;

class CGXAbstractStyleSerializeImp {
public:
    virtual ~CGXAbstractStyleSerializeImp() {}
    virtual void SerializeFont(CGXFont& font, CArchive& ar) = 0;
    virtual void SerializeBrush(CGXBrush& brush, CArchive& ar) = 0;
    virtual void SerializePen(CGXPen& pen, CArchive& ar) = 0;
    virtual void SerializeStyle(CGXStyle& style, CArchive& ar, const CGXStylesMap* pStylesMap) = 0;
};
