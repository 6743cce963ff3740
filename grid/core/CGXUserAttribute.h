// A user attribute with a typed value in 8 bytes:
//   0 empty, 1 signed 32-bit, 2 unsigned 32-bit, 3 text of up to 8 characters held in place,
//   4 a longer text on the heap, 5 a double, 6 two 32-bit words.
#pragma once

#include "CGXAbstractUserAttribute.h"

class CGXUserAttribute : public CGXAbstractUserAttribute {
    DECLARE_SERIAL(CGXUserAttribute)
public:
    enum { vtEmpty = 0, vtLong = 1, vtDWord = 2, vtShortText = 3, vtText = 4, vtDouble = 5, vtByte8 = 6 };

    CGXUserAttribute();
    // A number text (when number formatting is installed) becomes a double; other texts stay texts.
    explicit CGXUserAttribute(LPCTSTR pszValue);
    explicit CGXUserAttribute(const CString& strValue);
    CGXUserAttribute(DWORD dw);
    CGXUserAttribute(LONG l);
    CGXUserAttribute(double d);
    ~CGXUserAttribute() override;

    void Serialize(CArchive& ar) override;
    CGXAbstractUserAttribute& SetValue(LPCTSTR pszValue) override;
    const CString& GetValue() const override;
    LONG GetLongValue() const override;
    double GetDoubleValue() const override;
    CGXAbstractUserAttribute* Clone() const override;
    BOOL IsEqual(const CGXAbstractUserAttribute& other) const override;

    DWORD GetValueType() const { return m_vtType; }
    void SetByte8(const BYTE* pb);

    // Whether a text counts as a number: number formatting must be installed, read the text as a
    // number, and that number printed with "%.13g" must give back the same text.
    static BOOL PASCAL IsNumberText(LPCTSTR pszText, double& d);

private:
    void FreeText();
    void SetText(LPCTSTR pszText, bool bAllowEmptyType);
    LPCTSTR Text() const;

    DWORD m_vtType;
    union {
        LONG l;
        DWORD dw;
        char sz[8];
        char* psz;
        double d;
        BYTE b[8];
    } m_value;
};
