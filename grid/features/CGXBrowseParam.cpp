/*
 * Keeps, archives and copies the settings of a browser grid on top of its base parameter object.
 * Archiving and copying carry different members: Serialize moves m_wArchivedSetting and
 * m_pArchived, Assign the m_awCopied words and m_nRecordLimit. Neither touches the columns or the
 * cursor state, which the destructor frees.
 */
#include "CGXBrowseParam.h"

#include "GXOwnedObject.h"

IMPLEMENT_SERIAL(CGXBrowseParam, CGXGridParam, 0)

CGXBrowseParam::CGXBrowseParam()
    : m_awCopied{0, 0, 255, 1}, m_awState{0, 0}, m_wArchivedSetting(0), m_pColumns(NULL), m_nColumns(0),
      m_awFlags{0, 0, 0}, m_pCursorState(NULL), m_wEnabled(1), m_nCurrentRecord(-1), m_nEditRecord(-1),
      m_nRecordLimit(0x7FFFFFFF), m_pArchived(NULL)
{
    // A browser grid's base setting.
    m_anSettings[12] = 1;
}

CGXBrowseParam::~CGXBrowseParam()
{
    for (int i = 0; i < m_nColumns; i++)
        delete m_pColumns[i].pObject;
    delete[] m_pColumns;
    delete m_pCursorState;
    delete m_pArchived;
}

void CGXBrowseParam::Serialize(CArchive& ar)
{
    CGXGridParam::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (WORD)nSchema << m_wArchivedSetting;
        ar.WriteObject(m_pArchived);
        return;
    }
    WORD wSchema;
    ar >> wSchema;
    if (wSchema > nSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    WORD wSetting;
    ar >> wSetting;
    CObject* pObject = NULL;
    if (wSchema >= 2) {
        // Read before the old object is deleted, so an exception here leaves the old object and
        // setting in place. A schema below 2 carries no object, and the current one stays.
        pObject = GXReadOwnedObject(ar, NULL);
        delete m_pArchived;
        m_pArchived = pObject;
    }
    m_wArchivedSetting = wSetting;
}

CGXGridParam& CGXBrowseParam::Assign(const CGXGridParam& src)
{
    // A source that is no browser object has only the base part to copy.
    if (const CGXBrowseParam* p = dynamic_cast<const CGXBrowseParam*>(&src))
        return Assign(*p);
    return CGXGridParam::Assign(src);
}

CGXBrowseParam& CGXBrowseParam::Assign(const CGXBrowseParam& src)
{
    if (&src == this)
        return *this;
    CGXGridParam::Assign(src);
    for (int i = 0; i < 4; i++)
        m_awCopied[i] = src.m_awCopied[i];
    m_nRecordLimit = src.m_nRecordLimit;
    return *this;
}
