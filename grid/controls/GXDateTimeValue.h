// The date-time cell's rules that need no window: which format a style asks for, how a text
// becomes a date, what a value shows and stores, and how loose pieces of text fill the fields of a
// format. The cell, its drawing and its conversions all go through here.
#pragma once

#include <afx.h>

#include <vector>

#include "SECDateTimeFields.h"
#include "SECDateTimeFormat.h"

class GXDateTimeValue {
public:
    // Format kinds: time, short date, long date, custom, short date and time.
    enum { kindTime = 0, kindShortDate = 1, kindLongDate = 2, kindCustom = 3, kindDateTime = 4 };
    // The range of a value: 0100-01-01 00:00:00 .. 9999-12-31 23:59:59, both days whole (before
    // 1899-12-30 the time of day counts backwards, so the first midnight is the earliest moment).
    static constexpr double kMinSerial = -657434.0;
    static constexpr double kMaxSerial = 2958465.0 + 86399.0 / 86400.0;
    // The rules by which the grid's date-time window changes its fields.
    static SECDateTimeFields::Rules FieldRules();

    // The format text of a kind: the user locale's (English defaults where there is no locale),
    // the custom text for kind 3.
    static CString FormatText(int nKind, const CString& sCustom);
    // The kind and custom text a style's attributes ask for ("DateTime: Date format type" and
    // "DateTime: Custom date format "): kinds above 4 count as 4; an empty kind with a custom text
    // is custom, without one short date.
    static void ChooseFormat(const CString& sKind, const CString& sCustom, int& nKind, CString& sFormat);
    // Whether a format text names any date field (d, M, y or g outside quotes).
    static BOOL FormatHasDate(const CString& sFormat);

    // A text as a date: the locale's date parse (unless bNumberOnly), else a text that is a number
    // as the serial day number (any time of the first and the last day). Midnight of 1899-12-30
    // (0) is a date like any other.
    static BOOL TextToDate(const CString& sText, BOOL bNumberOnly, COleDateTime& dt);
    // A text as a cell of the format reads it (typed, pasted, set, replaced): pieces that fill the
    // format's fields, each piece one field's (the cell's own text: what it shows and copies), then
    // a date text of the locale, then a serial day number (a fraction in it is the time: noon is
    // 0.5). The fields start from NoValueDate, or from pBase for a text that is a changed copy of
    // the base's own text (what the format does not show stays the base's, and the base's two-digit
    // year keeps its century); another two-digit year is one of 1930-2029. A text whose pieces fit
    // the fields but name no date ("31.4.2024" in "d.M.yyyy") is refused.
    static BOOL ReadCellText(const CString& sText, const CString& sFormat, const CString& sSeparators,
                             COleDateTime& dt, const COleDateTime* pBase = nullptr);
    // The value a cell without a date shows: today at midnight, or 1899-12-30 for formats without
    // a date part.
    static COleDateTime NoValueDate(BOOL bFormatHasDate);

    // The stored text: the serial number ("%.13g"), or the locale's date and time text.
    static CString StoredText(const COleDateTime& dt, BOOL bAsNumber);
    // What the gadgets of a format show for a value, joined.
    static CString DisplayText(const std::vector<SECDateTimeGadgetSpec>& specs, const COleDateTime& dt);

    // The locked-field mask of the window (1 year, 2 month, 4 day, 8 hour, 16 minute, 32 second)
    // from the "Non editable fields" check list, whose item i is bit 2^i: "No Edit" locks every
    // field, "Fixed Year" .. "Fixed Second" lock one each.
    static UINT LockMaskFromChoices(long nChoices);

    // Cuts a text into pieces at line breaks, blanks and the separator characters; no empty pieces.
    static BOOL SplitFieldTexts(const CString& sText, const CString& sSeparators, std::vector<CString>& pieces);
    // Fills the fields of a format from pieces in order: a name list takes the first item (after its
    // current one) that begins with the piece, a number field the piece's whole number within the
    // field's range (a two-digit year's field a whole year of 100-9999 too); words of the format's own text are passed over. The changes go through the
    // field rules from the year down. fillOtherText when no field took a piece, a piece is left
    // over or fits no field (no name begins with it, no whole number in range); fillNoSuchDate when
    // every piece fits its field but the fields would not hold them as given (refused or clamped:
    // 31 in April, 29 February of a common year).
    enum Fill { fillOtherText, fillNoSuchDate, fillDone };
    static Fill FillFields(const std::vector<SECDateTimeGadgetSpec>& specs, const std::vector<CString>& pieces,
                           SECDateTimeFields& fields);
};
