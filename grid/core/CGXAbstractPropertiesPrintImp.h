// The print services of a grid's properties: header and footer drawing and the substitution of
// their tokens. The print feature of the grid that owns the properties supplies it and registers
// it under the properties' address (GXRegisterObject); the properties find it there.
#pragma once

#include <afx.h>

class CDC;
class CPrintInfo;
class CDocument;
class CGXData;
class CGXProperties;
class CGXGridParam;

class CGXAbstractPropertiesPrintImp {
public:
    virtual ~CGXAbstractPropertiesPrintImp() {}
    // Fills the token values and prints the header and the footer of the page.
    virtual void OnPrintHeaderAndFooter(CGXProperties* pProp, CDC* pDC, CPrintInfo* pInfo, CDocument* pDoc,
                                        CGXGridParam* pParam) = 0;
    void PrintHeaderFooter(CGXProperties* pProp, CDC* pDC, CPrintInfo* pInfo, CDocument* pDoc, CGXGridParam* pParam)
    {
        OnPrintHeaderAndFooter(pProp, pDC, pInfo, pDoc, pParam);
    }
    virtual int CalcFooterHeight(CGXProperties* pProp, CDC* pDC, CPrintInfo* pInfo, UINT nPage) = 0;
    virtual void PrintHeader(CGXProperties* pProp, CDC* pDC, CPrintInfo* pInfo, const RECT& rect, CGXData* pArea, UINT nPage) = 0;
    virtual CString& GetPrintText(CString& strRet, CGXProperties* pProp, LPCTSTR pszText) = 0;
    virtual CString& GetPrintText(CString& strRet, CGXProperties* pProp, LPCTSTR pszText, UINT nPage) = 0;
    virtual CString& SubstTokenText(CString& strRet, CGXProperties* pProp, LPCTSTR pszToken, UINT nPage) = 0;
};
