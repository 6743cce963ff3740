// What the facade needs of a function-module request object (the request classes of
// collector/fm derive from it and register with run-time class information and dynamic
// creation under their class names, such as "CRfcPing_30D").
#pragma once

#include <windows.h>

#include "qelafx/object.h"
#include "qelrfc/rfc.h"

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
};
