// A grid's display and print settings: named colours, user properties (named styles such as the
// current-cell marking), header and footer layouts with their tokens, margins and display flags.
// Archive, profile, copy and print work come from the installed features.
#pragma once

#include <afx.h>

#include "CGXData.h"
#include "CGXStyle.h"

class CGXGridGlobals;
class CGXGridParam;
class CDC;
class CPrintInfo;
class CDocument;

class CGXProperties : public CObject {
    DECLARE_SERIAL(CGXProperties)
public:
    // A user property: a named style; the entry owns its style.
    struct UserPropertyInfo {
        UserPropertyInfo() : nID(0), pStyle(NULL) {}
        UserPropertyInfo(const UserPropertyInfo& src);
        ~UserPropertyInfo();
        UserPropertyInfo& operator=(const UserPropertyInfo&) = delete;
        WORD nID;
        CString sName;
        CGXStyle* pStyle;
    };

    enum { nMarkingNames = 5 };
    enum { idCurrentCell = 51005 };

    CGXProperties();
    CGXProperties(const CGXProperties& src);
    ~CGXProperties() override;
    CGXProperties& operator=(const CGXProperties& src);

    void Serialize(CArchive& ar) override;
    // Registers the current-cell marking property (51005) offering the five marking names.
    virtual void AddDefaultUserProperties();
    virtual void WriteProfile() const;
    virtual void ReadProfile();
    virtual CString GetPrintText(LPCTSTR pszText);
    virtual CString GetPrintText(LPCTSTR pszText, UINT nPage);

    // Print services of the print feature registered for these properties; nothing (0, empty)
    // without one.
    void PrintHeaderFooter(CDC* pDC, CPrintInfo* pInfo, CDocument* pDoc, CGXGridParam* pParam);
    int CalcFooterHeight(CDC* pDC, CPrintInfo* pInfo, UINT nPage);
    void PrintHeader(CDC* pDC, CPrintInfo* pInfo, const RECT& rect, CGXData* pArea, UINT nPage);
    CString SubstTokenText(LPCTSTR pszToken, UINT nPage);

    // Colours by name: the name from the string table ("COLOR<id>" without one).
    int AddColorProperty(UINT nNameID, COLORREF color);
    // The index of a known name (its colour unchanged), else of the new entry.
    int AddColor(LPCTSTR pszName, COLORREF color);
    // 0 past the end.
    COLORREF GetColor(int nIndex) const;
    int GetColorCount() const { return (int)m_ColorArray.GetSize(); }
    CString GetColorName(int nIndex) const { return m_ColorNameArray.GetAt(nIndex); }

    int AddToken(LPCTSTR pszToken);

    // Stores a clone of the style under the id; a new id is named from the string table
    // ("USERPROP<id>" without one).
    UserPropertyInfo* AddUserProperty(WORD nID, const CGXStyle& style);
    // The property's style, or the empty default style for an unknown id.
    const CGXStyle& GetUserPropertyStyle(WORD nID) const;
    const CMapWordToPtr& GetUserPropertyMap() const { return m_UserPropertyInfoMap; }

    void Free();

    CGXData& GetDataHeader() { return m_DataHeader; }
    CGXData& GetDataFooter() { return m_DataFooter; }

    // Members in their stored order.
    CGXGridGlobals* m_pAppData;
    CString m_asMarkingNames[nMarkingNames];
    CGXStyle m_styleDefault;
    CStringArray m_sTokenArray;   // "$F", "$A", "$P", "$N", "$D", "$R"
    CStringArray m_sTokenValues;
    CMapWordToPtr m_UserPropertyInfoMap; // id -> UserPropertyInfo*
    BOOL m_b3dButtons;
    BOOL m_bDisplayVertLines;
    BOOL m_bDisplayHorzLines;
    BOOL m_bMarkRowHeader;
    BOOL m_bMarkColHeader;
    BOOL m_bDisplayFlag6;
    BOOL m_bDisplayBoundaryLines = FALSE; // a line after the last row and the last column
    CString m_sSection;
    CStringArray m_ColorNameArray;
    CDWordArray m_ColorArray;
    LONG m_nScale; // 100
    LONG m_nTopMargin;
    LONG m_nLeftMargin;
    LONG m_nBottomMargin;
    LONG m_nRightMargin;
    LONG m_nDistTop;    // header distance
    LONG m_nDistBottom; // footer distance
    BOOL m_bCenterHorizontal;
    BOOL m_bCenterVertical;
    BOOL m_bPrintColHeaders;
    BOOL m_bPrintHorzLines;
    BOOL m_bPrintRowHeaders;
    BOOL m_bPrintVertLines;
    BOOL m_nPageOrder;
    BOOL m_bBlackWhite;
    BOOL m_bPrintFrame;
    LONG m_nFirstPage; // -1: no numbering start
    WORD m_awSettings[2]; // two 16-bit settings kept for the print layout (0)
    CGXData m_DataFooter;
    CGXData m_DataHeader;
    CDWordArray m_awColBreaks;
    CDWordArray m_awRowBreaks;

private:
    class CGXAbstractPropertiesPrintImp* PrintImp() const;
};
