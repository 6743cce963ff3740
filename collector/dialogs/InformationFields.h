// The fields of the two information wizard pages, described once: control, profile key, length
// limit, the text shown when the profile has none, and the warning when the field is missing.
#pragma once

#include <afx.h>

struct InformationField {
    int control;
    LPCTSTR key;
    int limit;            // 0: no limit
    LPCTSTR emptyDefault; // nullptr: stays empty
    LPCTSTR missing;      // nullptr: not checked
    bool industryList;    // the drop-down list of industries
    bool address = false; // an e-mail address: refused when longer than its limit, never cut
};

struct InformationFieldTable {
    LPCTSTR section;
    const InformationField* fields;
    int count;
};

extern const InformationFieldTable kCustomerFields;
extern const InformationFieldTable kQelFields;

extern const LPCTSTR kIndustries[];
extern const int kIndustryCount;

// "?" marks a field never filled in; the checks treat it like an empty one.
bool IsInformationMissing(const CString& value);

// The index of the first field whose check fails, in check order, or -1.
int FirstMissingInformation(const InformationFieldTable& table, const CString* values);
