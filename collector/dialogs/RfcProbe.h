// The outcome of a test of an RFC connection made by a dialog.
#pragma once

#include <afx.h>

struct RfcProbeResult {
    enum Outcome { Passed, Failed, Trapped } outcome = Passed;
    CString text;  // the failure's text
    int group = 0; // the RFC error group of the failure, 0 when not an RFC error
};

class CBaseRfc;

// Runs probe on a fresh connection facade, turning a class-layer exception into Failed (its text
// and group) and any other exception into Trapped. The connection is closed in every case.
template <class Facade, class Probe>
RfcProbeResult RunRfcProbe(Facade& rfc, Probe probe);

RfcProbeResult RunRfcProbeImpl(CBaseRfc& rfc, void (*probe)(CBaseRfc&, void*), void* context);

template <class Facade, class Probe>
RfcProbeResult RunRfcProbe(Facade& rfc, Probe probe)
{
    return RunRfcProbeImpl(
        rfc, [](CBaseRfc& r, void* c) { (*static_cast<Probe*>(c))(static_cast<Facade&>(r)); }, &probe);
}
