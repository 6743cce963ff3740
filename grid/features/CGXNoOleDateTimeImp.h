// Dates and times read and written from the user's locale settings alone (short-date pattern and
// time separator), without the OLE date type.
#pragma once

#include <string>

#include "CGXAbstractDateTimeImp.h"

class CGXNoOleDateTimeImp : public CGXAbstractDateTimeImp {
public:
    void UpdateSettings() override;
    int GetDateOrder(BOOL bReload, BOOL* pbFourDigitYear, char* pcDateSep) override;
    char GetTimeSeparator(BOOL bReload) override;
    BOOL ParseDateTime(GXDateTimeRecord& rec, LPCTSTR pszText, int nOrder) override;
    BOOL ParseDateTimeTm(struct tm& tmOut, LPCTSTR pszText, int nOrder) override;
    void FormatDateTime(CString& strOut, const GXDateTimeRecord& rec) override;
    void FormatTime(CString& strOut, const CTime& time) override;

    // Days of a month (1-12) in a Gregorian year; 0 for a month out of range.
    static int PASCAL DaysInMonth(int nMonth, int nYear);

    // The locale settings as read last; process-wide.
    struct Settings {
        int nDateOrder;      // 3 = not read yet
        BOOL bFourDigitYear;
        char cDateSep;
        char cTimeSep;       // 0 = not read yet
    };
    static Settings& PASCAL CachedSettings();

private:
    // The fields common to both parses; FALSE when the text is no date or time.
    BOOL Parse(LPCTSTR pszText, int nOrder, int& y, int& mo, int& d, int& h, int& mi, int& s, BOOL& bHasDate);
    // Day, month and year in the order given (3: the locale's), the whole text used.
    BOOL ReadDate(std::string datePart, int nOrder, int& y, int& mo, int& d);
};

// Creates the no-OLE implementation unless a date/time feature is installed.
void AFXAPI GXInstallNoOleDateTime();
