// Builds the RFC connect string from the 28 connect fields, in their order.
#pragma once

#include <string>

class RfcConnectString {
public:
    enum Field {
        TYPE, CLIENT, USER, PASSWD, LANG, LCHECK, TRACE, DEST, GWHOST, GWSERV, MSHOST, R3NAME, GROUP, ASHOST,
        SYSNR, TPHOST, TPNAME, USE_SAPGUI, ABAP_DEBUG, SNC_MODE, SNC_QOP, SNC_MYNAME, SNC_PARTNERNAME, SNC_LIB,
        SAPLOGON_ID, Domain, SapRouter, GRT_DATA, kFieldCount
    };

    static const char* Key(int field); // nullptr for Domain and SapRouter
    // Every non-empty key field as KEY=value and one blank (none after GRT_DATA). A value with a
    // blank, '=' or '"' is quoted, so that the library can read it back whole. Domain follows
    // GWHOST, MSHOST, TPHOST and ASHOST after a "."; SapRouter goes directly before R3NAME and
    // ASHOST.
    static std::string Build(const std::string (&fields)[kFieldCount]);
};
