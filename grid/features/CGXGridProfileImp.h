// The grid's settings in the application profile (GXProfileStore): properties, every base style
// of a styles map (one section each), single styles and fonts. Every value is text; numbers are
// decimal.
#pragma once

#include "CGXAbstractGridProfileImp.h"

class CGXUserAttributeMap;

class CGXGridProfileImp : public CGXAbstractGridProfileImp {
public:
    void WriteFontProfile(const CGXFont& font, LPCTSTR pszSection, LPCTSTR pszEntry) override;
    void WriteStyleProfile(const CGXStyle& style, LPCTSTR pszSection, const CGXStylesMap* pStylesMap) override;
    BOOL ReadStyleProfile(CGXStyle& style, LPCTSTR pszSection, const CGXStylesMap* pStylesMap) override;
    BOOL ReadFontProfile(CGXFont& font, LPCTSTR pszSection, LPCTSTR pszEntry) override;
    void WriteStylesMapProfile(const CGXStylesMap& stylesMap) override;
    BOOL ReadStylesMapProfile(CGXStylesMap& stylesMap) override;
    void WritePropertiesProfile(const CGXProperties& properties) override;
    BOOL ReadPropertiesProfile(CGXProperties& properties) override;
    // Each attribute's text under "UA<id>"; absent attributes are left alone.
    void WriteUserAttributesProfile(const CGXUserAttributeMap& map, LPCTSTR pszSection) override;

    // Choice lists: CR dropped, LF as "\n", backslash doubled; and back (a "\n" gives CR LF).
    static CString PASCAL EscapeChoices(const CString& s);
    static CString PASCAL UnescapeChoices(const CString& s);

private:
    // The key of a style of the map in the profile (its section, and how a style based on it
    // names it).
    static CString PASCAL StyleKeyOf(const CGXStylesMap& map, WORD nID);
};

void AFXAPI GXInstallProfile();
