// The operating-system collector's GET_PARAMETER: its settings and, in FP_LASTCOLLWRT, the time of
// its last write on the host's clock, which advances with the clock (the capture's server time).
#include "sapsim/FunctionRegistry.h"
#include "sapsim/SimClock.h"

#include <cstdio>

namespace sapsim {
namespace {

std::string CollectorTime(std::time_t t) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    gmtime_r(&t, &tm);
    char b[48];
    std::snprintf(b, sizeof b, "%s %s %2d %02d:%02d:%02d %d", days[tm.tm_wday], months[tm.tm_mon], tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
    return b;
}

// The host whose collector answers: the instance's own ("LOCAL") or a destination's ("REMOTE").
const SimHost* CollectorHost(CallContext& c) {
    std::string mode = c.Param("LOCAL_REMOTE");
    if (mode.empty() || mode == "LOCAL") return &c.host;
    if (mode != "REMOTE") {
        c.Raise("INVALID_PARAMETER", "LOCAL_REMOTE must be LOCAL or REMOTE");
        return nullptr;
    }
    std::string dest = c.Param("LOGICAL_DESTINATION");
    for (const auto& d : c.system.destinations)
        if (d.name == dest) return c.system.FindHost(d.host);
    c.Raise("COMMUNICATION_FAILURE", "destination " + dest + " is not reachable");
    return nullptr;
}

void GetParameter(CallContext& c) {
    const SimHost* h = CollectorHost(c);
    if (!h) return;
    std::time_t now = SimClock::Now() + h->clock_skew;
    c.Set("FP_ACTIVEFLAG", "1");
    c.Set("FP_COLLSINCE", CollectorTime(now - 86400));
    c.Set("FP_COLLVERSION", "COLL 20.79 46D 2001/05/22");
    c.Set("FP_DETAILSCOLL", "1");
    c.Set("FP_DETAILSMODE", "0");
    c.Set("FP_DETAILSREQI", "3600");
    c.Set("FP_IDLEAFTER", "60");
    c.Set("FP_IDLEINTERVAL", "60");
    c.Set("FP_INTERVAL", "10");
    c.Set("FP_LASTCOLLINT", "10");
    c.Set("FP_LASTCOLLWRT", CollectorTime(now));
    c.Set("FP_MAXRECORDS", "1000");
    c.Set("FP_NORMCOLLINT", "10");
    c.Set("FP_OPSYSTEM", "Linux " + h->name);
    c.Set("FP_RECCOUNT", "360");
    c.Set("FP_RECORDSIZE", "432");
    c.Set("FP_TRACELEVEL", "1");
}

} // namespace

void RegisterOsCollectorModules(FunctionRegistry& registry) {
    ReleaseInterface i;
    i.from = "30A";
    i.to = "99Z";
    i.exporting = {"LOCAL_REMOTE", "LOGICAL_DESTINATION"};
    i.importing = {"FP_ACTIVEFLAG", "FP_COLLSINCE", "FP_COLLVERSION", "FP_DETAILSCOLL", "FP_DETAILSMODE",
                   "FP_DETAILSREQI", "FP_IDLEAFTER", "FP_IDLEINTERVAL", "FP_INTERVAL", "FP_LASTCOLLINT",
                   "FP_LASTCOLLWRT", "FP_MAXRECORDS", "FP_NORMCOLLINT", "FP_OPSYSTEM", "FP_RECCOUNT",
                   "FP_RECORDSIZE", "FP_TRACELEVEL"};
    registry.Add({"GET_PARAMETER", {i}, GetParameter});
}

} // namespace sapsim
