// The logon values in the profile section "Logon"; the password is kept scrambled.
#pragma once

#include "LogonChecks.h"

// Reads the stored values as they are shown: the password unscrambled, defaults for what is empty
// when forDisplay is set.
LogonValues LoadLogonProfile(bool forDisplay);
void StoreLogonProfile(const LogonValues& values);

// A connection facade with the eight values as its connect fields.
class CBaseRfc;
void SetConnectFields(CBaseRfc& rfc, const LogonValues& values);
