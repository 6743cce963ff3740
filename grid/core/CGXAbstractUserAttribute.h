// A value that a cell style carries under a 16-bit attribute id (the string id of its display
// name). The base keeps only the id; its text form is empty.
#pragma once

#include <afx.h>

class CGXAbstractUserAttribute : public CObject {
    DECLARE_SERIAL(CGXAbstractUserAttribute)
public:
    CGXAbstractUserAttribute();
    ~CGXAbstractUserAttribute() override;

    // Storing writes the text form; loading passes the text read to SetValueString.
    void Serialize(CArchive& ar) override;
    virtual CGXAbstractUserAttribute& SetValue(LPCTSTR pszValue);
    virtual CGXAbstractUserAttribute& SetValueString(const CString& strValue);
    // The text form lives in one buffer shared by all attributes, overwritten by the next call.
    virtual const CString& GetValue() const;
    virtual LONG GetLongValue() const;
    virtual LONG GetLongValue2() const { return GetLongValue(); }
    virtual double GetDoubleValue() const;
    virtual CGXAbstractUserAttribute* Clone() const;
    virtual BOOL IsEqual(const CGXAbstractUserAttribute& other) const;
    virtual BOOL IsEmpty() const;

    const CString& GetValueText() const { return GetValue(); }

    WORD m_nId;

protected:
    static CString& SharedText();
};
