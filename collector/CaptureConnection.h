// What the capture's connections share: the logon read from the profile, the same logon used for
// each application server, and the way a connection whose ping failed is opened again.
#pragma once

#include <afx.h>

#include <functional>

#include "CBaseRfc.h"

// A profile value by section and key.
using ProfileReader = std::function<CString(const char* section, const char* key)>;

// Blanks around a value as the system pads it are not part of it.
CString Trimmed(const CString& value);

// The system number of an application server: the last two characters of its server name.
CString SystemNumberOf(const CString& serverName);

// Fills rfc's connect fields from the "Logon" profile values; the password is kept scrambled there.
void ReadLogonProfile(CBaseRfc& rfc, const ProfileReader& getProfile);

// Copies source's logon values into target; host and system number are the server's own.
void CopyLogon(CBaseRfc& target, const CBaseRfc& source, const CString& host,
               const CString& systemNumber);

// What a capture thread does when the ping of its connection failed with e (deleted here): a stop
// that closed the connection raises through checkCancel before anything is reported; otherwise
// the error is logged and the connection closed, opened and brought up again.
void ReopenAfterFailedPing(CBaseRfc& rfc, CException* e, const std::function<void()>& checkCancel,
                           const std::function<void(const CString&)>& log,
                           const std::function<void()>& bringUp);
