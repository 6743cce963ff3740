// Application-profile storage of fonts and styles; installed by the grid's features.
#pragma once

#include <afx.h>

class CGXFont;
class CGXStyle;
class CGXStylesMap;

class CGXAbstractGridProfileImp {
public:
    virtual ~CGXAbstractGridProfileImp() {}
    virtual void WriteProfile(const CGXFont& font, LPCTSTR pszSection, LPCTSTR pszEntry) = 0;
    virtual void WriteProfile(const CGXStyle& style, LPCTSTR pszSection, const CGXStylesMap* pStylesMap) = 0;
    virtual BOOL ReadProfile(CGXStyle& style, LPCTSTR pszSection, const CGXStylesMap* pStylesMap) = 0;
};
