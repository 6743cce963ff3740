/*
 * Turns one overridable text into everything else an attribute offers: the numbers, the empty
 * test, the comparison and the archive form all go through the virtual GetValue. A class that
 * overrides GetValue and SetValue therefore gets the rest without further code. The id takes part
 * in comparison but is not archived here.
 */
#include "CGXAbstractUserAttribute.h"

#include <cstdlib>

IMPLEMENT_SERIAL(CGXAbstractUserAttribute, CObject, 0)

CGXAbstractUserAttribute::CGXAbstractUserAttribute() : m_nId(0) {}

CGXAbstractUserAttribute::~CGXAbstractUserAttribute() {}

CString& CGXAbstractUserAttribute::SharedText()
{
    static CString* s = new CString; // never destroyed: attributes may be read during exit
    return *s;
}

void CGXAbstractUserAttribute::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << GetValue();
    } else {
        CString s;
        ar >> s;
        SetValueString(s);
    }
}

// The base drops the text, so loading a plain base object still consumes its string from the
// archive.
CGXAbstractUserAttribute& CGXAbstractUserAttribute::SetValue(LPCTSTR) { return *this; }

CGXAbstractUserAttribute& CGXAbstractUserAttribute::SetValueString(const CString& strValue)
{
    return SetValue((LPCTSTR)strValue);
}

const CString& CGXAbstractUserAttribute::GetValue() const
{
    CString& s = SharedText();
    s.Empty();
    return s;
}

// Parses the leading number only: "12abc" gives 12, and empty text gives 0.
LONG CGXAbstractUserAttribute::GetLongValue() const { return (LONG)std::strtol((LPCTSTR)GetValue(), NULL, 10); }

double CGXAbstractUserAttribute::GetDoubleValue() const { return std::strtod((LPCTSTR)GetValue(), NULL); }

CGXAbstractUserAttribute* CGXAbstractUserAttribute::Clone() const { return NULL; }

BOOL CGXAbstractUserAttribute::IsEqual(const CGXAbstractUserAttribute& other) const
{
    if (m_nId != other.m_nId)
        return FALSE;
    const CString mine = GetValue(); // a copy: the next call reuses the shared buffer
    return mine == other.GetValue();
}

BOOL CGXAbstractUserAttribute::IsEmpty() const { return GetValue().IsEmpty(); }
