#include "CGXOleDateTimeImp.h"

#include <cstring>

#include "CGXFeatureGlobals.h"

BOOL CGXOleDateTimeImp::ParseDateTime(GXDateTimeRecord& rec, LPCTSTR pszText, int)
{
    std::memset(&rec, 0, sizeof(rec));
    COleDateTime dt;
    if (pszText == NULL || !dt.ParseDateTime(pszText, 0, LANG_USER_DEFAULT) || dt.GetStatus() != COleDateTime::valid)
        return FALSE;
    rec.nYear = (short)dt.GetYear();
    rec.nMonth = (short)dt.GetMonth();
    rec.nDay = (short)dt.GetDay();
    rec.nHour = (short)dt.GetHour();
    rec.nMinute = (short)dt.GetMinute();
    rec.nSecond = (short)dt.GetSecond();
    return TRUE;
}

BOOL CGXOleDateTimeImp::ParseDateTimeTm(struct tm& tmOut, LPCTSTR pszText, int)
{
    std::memset(&tmOut, 0, sizeof(tmOut));
    COleDateTime dt;
    if (pszText == NULL || !dt.ParseDateTime(pszText, 0, LANG_USER_DEFAULT) || dt.GetStatus() != COleDateTime::valid)
        return FALSE;
    tmOut.tm_year = dt.GetYear() - 1900;
    tmOut.tm_mon = dt.GetMonth() - 1;
    tmOut.tm_mday = dt.GetDay();
    tmOut.tm_hour = dt.GetHour();
    tmOut.tm_min = dt.GetMinute();
    tmOut.tm_sec = dt.GetSecond();
    return TRUE;
}

void CGXOleDateTimeImp::FormatDateTime(CString& strOut, const GXDateTimeRecord& rec)
{
    // The locale's default text: four-digit years, and a time of day without the base date, so
    // that ParseDateTime reads back what is written ("%x" would print two-digit years).
    COleDateTime dt;
    if (rec.nMonth == 0) {
        // A record without a date is a time of day (or nothing); its six fields make no valid date.
        if (rec.nHour == 0 && rec.nMinute == 0 && rec.nSecond == 0) {
            strOut.Empty();
            return;
        }
        dt.SetTime(rec.nHour, rec.nMinute, rec.nSecond);
    } else {
        dt.SetDateTime(rec.nYear, rec.nMonth, rec.nDay, rec.nHour, rec.nMinute, rec.nSecond);
    }
    strOut = dt.Format(0, LANG_USER_DEFAULT);
}

void CGXOleDateTimeImp::FormatTime(CString& strOut, const CTime& time) { FormatCTime(strOut, time); }

void PASCAL CGXOleDateTimeImp::FormatCTime(CString& strOut, const CTime& time)
{
    struct tm t;
    std::memset(&t, 0, sizeof(t));
    time.GetLocalTm(&t);
    strOut = time.Format((t.tm_hour != 0 || t.tm_min != 0 || t.tm_sec != 0) ? "%c" : "%x");
}

void AFXAPI GXInstallOleDateTime() { GXInstallFeature<CGXOleDateTimeImp>(&GXGetFeatureData()->m_pDateTimeImp); }
