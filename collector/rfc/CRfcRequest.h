// What the facade needs of a function-module request object (the request classes of
// collector/fm derive from it and register with run-time class information and dynamic
// creation under their class names, such as "CRfcPing_30D").
#pragma once

#include <windows.h>

#include "qelafx/object.h"
#include "qelrfc/rfc.h"

#include <vector>

// One field of a table line as the library lays it out.
struct RfcLineField {
    const char* name;
    unsigned type;     // RFCTYPE_...
    unsigned length;   // bytes
    unsigned offset;   // from the start of the line
    unsigned decimals; // of a packed number
};

class CRfcRequest : public CObject {
public:
    ~CRfcRequest() override {}
    // Performs the call; params is the facade's parameters record of the module, or null for the
    // modules without one. Failures are raised as CRfcException.
    virtual void Call(RFC_HANDLE* handle, void* params) = 0;
    // Table accessors by the SAP table name.
    virtual BOOL HasTable(LPCTSTR table) const { return FALSE; }
    virtual unsigned TableCount(LPCTSTR table) { return 0; }
    virtual void TableLine(LPCTSTR table, void* row, unsigned line) {}
    virtual void FreeTables() {}
    // A table's lines in place, for a reader that converts only the fields it keeps: the fields
    // of its line (empty when the object has no such table), and line number 1 to the count
    // (null before the first call; a line outside the count is raised as CRfcException).
    virtual std::vector<RfcLineField> TableFields(LPCTSTR table) const { return {}; }
    virtual const unsigned char* TableRawLine(LPCTSTR table, unsigned line) { return nullptr; }
};
