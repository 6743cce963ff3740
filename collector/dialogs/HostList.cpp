/*
 * Appends a host unless it is known, keeping first spelling and order.
 */
#include "HostList.h"

void AddHostOnce(std::vector<CString>& hosts, const CString& host)
{
    for (const CString& known : hosts) {
        if (known.CompareNoCase(host) == 0) return;
    }
    hosts.push_back(host);
}
