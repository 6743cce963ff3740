// Small conversions the capture threads share: a result record as a field source for the
// session writers, the hexadecimal byte fields of the statistic records, host-name comparison,
// and SAP date and time texts as local times.
#pragma once

#include <afx.h>

#include <cstdint>
#include <memory>

#include "CSessionWriter.h"
#include "CStringRfc.h"

// A copy of the record, asked by member name ("-1" for a name the record does not have).
template <class Record>
FieldSource RecordSource(const Record& record)
{
    auto copy = std::make_shared<Record>(record);
    return [copy](const char* name) -> CString {
        CStringRfc* member = copy->Find(name);
        return member != nullptr ? CString(static_cast<const CString&>(*member)) : CString("-1");
    };
}

// Byte fields arrive as hexadecimal text ("000A", "FE"); the record wants their value. Any text
// that is not hexadecimal (such as "-1", not collected) is passed on unchanged.
CString HexFieldToDecimal(const CString& text);
// The same on a text of length bytes: writes the decimal text into out (at least 24 bytes) and
// returns true, or returns false when the text is passed on unchanged.
bool HexTextToDecimal(const char* text, std::size_t length, char* out);

// Whether the system returned the value: a call that the partner's release does not offer
// leaves a field empty, one that was not filled holds "-1".
bool Collected(const CString& value);

// Host names as the server list and the system information give them: upper-cased, blanks
// around them ignored.
bool SameHost(const CString& a, const CString& b);

// "YYYYMMDD" and "HHMMSS" as a local time; -1 when they are not a date and time.
std::int64_t LocalTimeOf(const CString& date, const CString& time);

// A partner's offset from UTC in seconds east, from the zone (RFCTZONE, seconds east of UTC in
// standard time) and daylight-saving flag ("X": an hour more) of its system information; false
// when the zone is not a number of seconds a zone can have.
bool PartnerUtcOffset(const CString& zone, const CString& daylight, std::int64_t* offset);

// An instant as a clock at that offset shows it: "12/12/2026 15:30:00 UTC+05:30".
CString ClockText(std::int64_t instant, std::int64_t offset);

// The date and time texts of a read window edge, in local time.
CString DateText(std::int64_t t);
CString TimeText(std::int64_t t);

// What the database-information step and the samples of a database host do, by the database
// system name that DB_DBSYS_RELEASE reports. The RFC layer's modules name the two non-Oracle
// systems by their own codes ("YEK", "QXJ"); both spellings lead to the same step.
enum class DbKind { Other, Oracle, Db2, Db4 };
DbKind DatabaseKindOf(const CString& name);
