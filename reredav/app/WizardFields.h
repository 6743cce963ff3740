// The fields of the customer and sales-representative pages, described once: control, record
// field (its width is the longest text the control takes) and the message when a required field
// is missing. Required fields show the marker "?" while empty and refuse it like an empty text.
#pragma once

#include <afx.h>

#include "SessionRecords.h"

struct WizardField {
    int control;
    qel::reduction::Field field;
    LPCTSTR missing;  // nullptr: optional
    bool address = false;  // an e-mail address: refused when longer than its field, never cut
};

// What an edit of the field accepts: an address one character more than its field holds, so a
// paste that is too long shows, and the page refuses it.
int EntryLimit(const WizardField& field);

struct WizardPageFields {
    const WizardField* fields;
    int count;
};

extern const WizardPageFields kCustomerFields;
extern const WizardPageFields kSalesRepFields;

extern const LPCTSTR kIndustries[];
extern const int kIndustryCount;
extern const LPCTSTR kMissingMarker;  // "?"

// A record field's text: up to its first NUL, at most its width (a full field has no NUL).
CString LoadFieldText(const unsigned char* record, const qel::reduction::Field& field);
// Zero-fills the field, then copies the text's first min(length, width) bytes.
void StoreFieldText(unsigned char* record, const qel::reduction::Field& field, const CString& text);

bool IsMissingText(const CString& text);
// Loads every field; required ones left empty get the marker, an empty industry "Aerospace".
void LoadPage(const WizardPageFields& page, const unsigned char* record, CString* values);
// The index of the first required field that is missing, in table order, or -1.
int FirstMissingField(const WizardPageFields& page, const CString* values);
void StorePage(const WizardPageFields& page, unsigned char* record, const CString* values);

// The customer's e-mail address as the mail dialog offers it for the sender.
CString OfferedSenderAddress(const unsigned char* customer);

// The installation date the SAP page shows: the record's, or 32768.0 (9/17/1989) when it holds 0.
double ShownInstallDate(double recorded);
// What the SAP page stores for the day the user left in its control: that day with the record's
// time of day (the record itself when the day is unchanged, 0.0 kept when the stand-in day is;
// midnight when nothing was recorded).
double InstallDateToStore(double recorded, const COleDateTime& shown);
// A valid date that is not later than now.
bool IsInstallDateAcceptable(const COleDateTime& date, const COleDateTime& now);
