/*
 * Joins the connect fields into one string of KEY=value pairs, in enum order. The key table is
 * indexed by the same enum, so a new field needs its entry at the same position in both.
 */
#include "RfcConnectString.h"

#include "qelrfc/wire.h"

namespace {
const char* const kKeys[RfcConnectString::kFieldCount] = {
    "TYPE", "CLIENT", "USER", "PASSWD", "LANG", "LCHECK", "TRACE", "DEST", "GWHOST", "GWSERV",
    "MSHOST", "R3NAME", "GROUP", "ASHOST", "SYSNR", "TPHOST", "TPNAME", "USE_SAPGUI", "ABAP_DEBUG",
    "SNC_MODE", "SNC_QOP", "SNC_MYNAME", "SNC_PARTNERNAME", "SNC_LIB", "SAPLOGON_ID", nullptr, nullptr,
    "GRT_DATA"};
}

const char* RfcConnectString::Key(int field) {
    return field >= 0 && field < kFieldCount ? kKeys[field] : nullptr;
}

std::string RfcConnectString::Build(const std::string (&fields)[kFieldCount]) {
    const std::string& domain = fields[Domain];
    const std::string& router = fields[SapRouter];
    std::string out;
    for (int f = 0; f < kFieldCount; ++f) {
        // Skipping an empty field here also keeps a router or domain from being written without a
        // host.
        if (!kKeys[f] || fields[f].empty()) continue;
        std::string value = fields[f];
        bool takes_domain = f == GWHOST || f == MSHOST || f == TPHOST || f == ASHOST;
        bool takes_router = f == R3NAME || f == ASHOST;
        // With router "/H/r/" and domain "d.x", ASHOST "a" becomes "/H/r/a.d.x"; quoting comes
        // last so that it covers the whole value.
        if (takes_router && !router.empty()) value = router + value;
        if (takes_domain && !domain.empty()) value += "." + domain;
        out += kKeys[f];
        out += '=';
        out += qelrfc::QuoteConnectValue(value);
        if (f != GRT_DATA) out += ' ';
    }
    return out;
}
