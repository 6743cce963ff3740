// A user attribute that holds only an ellipsis mode for the text-drawing controls.
#pragma once

#include "CGXAbstractUserAttribute.h"

// An attribute whose number can be read as a long or a double but has no text: both value setters
// ignore their argument and leave the mode alone.
class CGXEllipseUserAttribute : public CGXAbstractUserAttribute {
    DECLARE_SERIAL(CGXEllipseUserAttribute)
public:
    explicit CGXEllipseUserAttribute(LONG nMode = 0);

    void Serialize(CArchive& ar) override;
    CGXAbstractUserAttribute& SetValue(LPCTSTR) override { return *this; }
    CGXAbstractUserAttribute& SetValueString(const CString&) override { return *this; }
    const CString& GetValue() const override;
    LONG GetLongValue() const override { return m_nMode; }
    double GetDoubleValue() const override { return (double)m_nMode; }
    // A new object with the same mode, which the caller has to delete.
    CGXAbstractUserAttribute* Clone() const override { return new CGXEllipseUserAttribute(m_nMode); }
    BOOL IsEqual(const CGXAbstractUserAttribute& other) const override;
    // Reports empty whatever the mode is, so use GetEllipseMode to tell modes apart.
    BOOL IsEmpty() const override { return TRUE; }

    virtual CGXEllipseUserAttribute& SetEllipseMode(LONG nMode);
    virtual LONG GetEllipseMode() const { return m_nMode; }

private:
    LONG m_nMode;
};
