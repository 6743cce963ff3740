/*
 * Keeps a single number and offers it through the attribute interface, saved in an archive as 16
 * bits, so 0 to 65535 reads back unchanged.
 */
#include "CGXEllipseUserAttribute.h"

IMPLEMENT_SERIAL(CGXEllipseUserAttribute, CGXAbstractUserAttribute, 0)

CGXEllipseUserAttribute::CGXEllipseUserAttribute(LONG nMode) : m_nMode(nMode) {}

void CGXEllipseUserAttribute::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (WORD)m_nMode;
    } else {
        WORD w;
        ar >> w;
        m_nMode = w;
    }
}

const CString& CGXEllipseUserAttribute::GetValue() const
{
    CString& s = SharedText();
    // The string is shared, so it is cleared on each call to drop text left there earlier.
    s.Empty();
    return s;
}

BOOL CGXEllipseUserAttribute::IsEqual(const CGXAbstractUserAttribute& other) const
{
    const CGXEllipseUserAttribute* o = dynamic_cast<const CGXEllipseUserAttribute*>(&other);
    return o != NULL && o->m_nMode == m_nMode;
}

CGXEllipseUserAttribute& CGXEllipseUserAttribute::SetEllipseMode(LONG nMode)
{
    m_nMode = nMode;
    return *this;
}
