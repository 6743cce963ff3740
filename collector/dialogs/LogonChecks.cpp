#include "LogonChecks.h"

#include "resource.h"

const LPCTSTR kNoPassword = "??????";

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
    if (v.language.IsEmpty()) return {IDC_LANGUAGE, "Please enter a language."};
    return {0, nullptr};
}
