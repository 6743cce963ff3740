// Installs a structure description with the RFC library once per process, however many threads
// ask at the same time: the request classes keep one process-wide type handle per structure.
#pragma once

#include "qelrfc/rfc.h"

class RfcStructureInstaller {
public:
    // Installs when *handle is still 0; returns the library's result (RFC_OK when the handle was
    // already set). The test and the installation happen under one process-wide lock.
    static RFC_RC Install(const char* name, const RFC_TYPE_ELEMENT* elements, unsigned count, RFC_TYPEHANDLE* handle);
};
