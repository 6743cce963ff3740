// The checks of the logon values before the logon is tried, in the order the user is told.
#pragma once

#include <afx.h>

struct LogonValues {
    CString appServer, domain, sapRouter, systemNumber, client, user, password, language;
};

struct LogonCheckFailure {
    int control;     // 0: all checks pass
    LPCTSTR message;
};

// "??????" marks a password never entered.
extern const LPCTSTR kNoPassword;
// A password whose scrambled form would not read back exactly is refused with this message.
extern const LPCTSTR kPasswordNotStorable;

LogonCheckFailure CheckLogonValues(const LogonValues& values);
