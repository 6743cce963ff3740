#include "LogonChecks.h"

#include <string>

#include "RfcPasswordScrambler.h"
#include "resource.h"

const LPCTSTR kNoPassword = "??????";
const LPCTSTR kPasswordNotStorable =
    "This password cannot be kept in the profile.\nPlease choose another password in the SAP system.";

LogonCheckFailure CheckLogonValues(const LogonValues& v)
{
    if (v.appServer.IsEmpty() || v.appServer == "?")
        return {IDC_APPSERVER, "Please enter a short host name."};
    if (v.appServer.Find('.') >= 0)
        return {IDC_APPSERVER, "Please do not enter an IP address or\n domain suffix for the short host name."};
    if (v.systemNumber.IsEmpty()) return {IDC_SYSTEMNUMBER, "Please enter a system number."};
    if (v.client.IsEmpty()) return {IDC_CLIENT, "Please enter a client."};
    if (v.user.IsEmpty() || v.user == "?") return {IDC_USER, "Please enter a SAP user id."};
    if (v.password.IsEmpty() || v.password == kNoPassword) return {IDC_PASSWORD, "Please enter a password."};
    // The profile keeps the password scrambled as text, which ends at a NUL byte: such a
    // password would come back cut, and every capture would log on with another one.
    if (!RfcPasswordScrambler::Storable(static_cast<LPCTSTR>(v.password)))
        return {IDC_PASSWORD, kPasswordNotStorable};
    if (v.language.IsEmpty()) return {IDC_LANGUAGE, "Please enter a language."};
    return {0, nullptr};
}
