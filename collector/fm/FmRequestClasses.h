// The request classes of collector/fm register themselves by name for the facade's dynamic
// creation. A program that uses the facade calls FmLinkRequestClasses() once (or references it),
// so that the linker keeps the classes of this static library.
#pragma once

#include "FmModule.h"

void FmLinkRequestClasses();

// The workload layouts by index (0 30D, 1 40A, 2 46A, 3 46C, 4 46D), whole or reduced to the two
// tables the capture reads; each call gives the same object (its structures are the class's own).
FmModule& FmWorkloadModule(int layout, bool extended);

// RFC_SYSTEM_INFO by layout (0 30D, 1 40A, 2 46A).
FmModule& FmSystemInfoModule(int layout);

// The collector's table modules by their index in FmCollectorModules() (FmCollectorTables.h).
FmModule& FmCollectorRequestModule(int index);

// TH_SERVER_LIST by layout (0 30D, 1 40A) and TH_WPINFO (0 30D, 1 40A, 2 46A).
FmModule& FmServerListModule(int layout);
FmModule& FmWpInfoModule(int layout);

// The services named by a server line's MSGTYPES byte, "Dialog Update ..." in bit order.
void FmServicesText(const uint8_t* field, CStringRfc& member);

// The tuning, gateway and database monitor modules by request class ("CGwyReadStatistics_46C"),
// whole or, for the summary's x classes, reduced to BUFFER_STATISTIC. Throws
// std::invalid_argument for a class without such an interface.
FmModule& FmMonitorModule(const char* request_class, bool extended);

// The interface behind any request class of this library, by class name; null for none.
const FmModule* FmRequestModule(const char* request_class);
