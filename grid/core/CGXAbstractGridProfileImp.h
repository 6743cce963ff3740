// Application-profile storage of fonts and styles; installed by the grid's features.
#pragma once

#include <afx.h>

class CGXFont;
class CGXStyle;
class CGXStylesMap;
class CGXProperties;
class CGXUserAttributeMap;

class CGXAbstractGridProfileImp {
public:
    virtual ~CGXAbstractGridProfileImp() {}
    virtual void WriteFontProfile(const CGXFont& font, LPCTSTR pszSection, LPCTSTR pszEntry) = 0;
    virtual void WriteStyleProfile(const CGXStyle& style, LPCTSTR pszSection, const CGXStylesMap* pStylesMap) = 0;
    virtual BOOL ReadStyleProfile(CGXStyle& style, LPCTSTR pszSection, const CGXStylesMap* pStylesMap) = 0;
    virtual BOOL ReadFontProfile(CGXFont& font, LPCTSTR pszSection, LPCTSTR pszEntry) = 0;
    // Whole styles maps (section "Styles") and properties (section "Grid"); nothing by default.
    virtual void WriteStylesMapProfile(const CGXStylesMap& stylesMap) { (void)stylesMap; }
    virtual BOOL ReadStylesMapProfile(CGXStylesMap& stylesMap) { (void)stylesMap; return FALSE; }
    virtual void WritePropertiesProfile(const CGXProperties& properties) { (void)properties; }
    virtual BOOL ReadPropertiesProfile(CGXProperties& properties) { (void)properties; return FALSE; }
    // A style's user attributes (CGXUserAttributeMap::WriteProfile); nothing by default.
    virtual void WriteUserAttributesProfile(const CGXUserAttributeMap& map, LPCTSTR pszSection)
    {
        (void)map;
        (void)pszSection;
    }
};
