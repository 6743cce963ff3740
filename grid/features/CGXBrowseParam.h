// The shared data of a browser grid (a grid over the records of a database table): the grid's
// parameter object with the browse settings. Nothing here creates a browser grid; the object can be
// made by its runtime class, copied and archived.
#pragma once

#include "CGXGridParam.h"

class CGXBrowseParam : public CGXGridParam {
    DECLARE_SERIAL(CGXBrowseParam)
public:
    // One column of the browser: field number, title and an object of its own (owned).
    struct ColumnRecord {
        WORD nField;
        CString sTitle;
        CObject* pObject;
    };

    CGXBrowseParam();
    ~CGXBrowseParam() override;

    // The parameter record, then WORD schema 2, the archived setting (a WORD) and the owned object.
    void Serialize(CArchive& ar) override;
    CGXGridParam& Assign(const CGXGridParam& src) override;
    virtual CGXBrowseParam& Assign(const CGXBrowseParam& src);

    enum { nSchema = 2 };

    WORD m_awCopied[4];       // 0, 0, 255, 1: copied by Assign
    WORD m_awState[2];        // 0, 0
    WORD m_wArchivedSetting;  // 0: a byte-sized setting, the only one archived
    CDWordArray m_adwFieldMap;
    CDWordArray m_adwFieldFlags;
    ColumnRecord* m_pColumns; // owned, m_nColumns records
    int m_nColumns;
    WORD m_awFlags[3];        // 0, 0, 0
    CObject* m_pCursorState;  // owned
    WORD m_wEnabled;          // 1
    LONG m_nCurrentRecord;    // -1
    LONG m_nEditRecord;       // -1
    LONG m_nRecordLimit;      // 0x7FFFFFFF, copied by Assign
    CObject* m_pArchived;     // owned, archived by object
};
