/*
 * Installs a structure type once per handle; one mutex covers check and installation, so
 * simultaneous callers do not install it twice.
 */
#include "RfcStructureInstaller.h"

#include <mutex>

namespace {
std::mutex g_install_mutex;
}

RFC_RC RfcStructureInstaller::Install(const char* name, const RFC_TYPE_ELEMENT* elements, unsigned count,
                                      RFC_TYPEHANDLE* handle) {
    std::lock_guard<std::mutex> lock(g_install_mutex);
    // The caller's handle must start at 0, which means not yet installed.
    if (*handle != 0) return RFC_OK;
    RFC_TYPEHANDLE h = 0;
    RFC_RC rc = RfcInstallStructure(name, elements, count, &h);
    // After a failure the handle stays 0, so a later call tries again.
    if (rc == RFC_OK) *handle = h;
    return rc;
}
