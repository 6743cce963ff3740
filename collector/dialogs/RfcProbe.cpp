/*
 * Runs a caller's test on an RFC connection and turns whatever the test or the closing throws into
 * an outcome value the caller can inspect.
 */
#include "RfcProbe.h"

#include "CBaseRfc.h"
#include "CRfcException.h"
#include "CaptureErrorText.h"

RfcProbeResult RunRfcProbeImpl(CBaseRfc& rfc, void (*probe)(CBaseRfc&, void*), void* context)
{
    RfcProbeResult result;
    try {
        probe(rfc, context);
        rfc.Close();
    } catch (CException* e) {
        result.outcome = RfcProbeResult::Failed;
        // The RFC layer's exception carries its text itself; it does not answer GetErrorMessage.
        result.text = CaptureErrorText(e);
        if (CRfcException* rfcError = dynamic_cast<CRfcException*>(e)) result.group = rfcError->m_group;
        e->Delete();
    } catch (...) {
        result.outcome = RfcProbeResult::Trapped;
        result.text = "Exception trapped.";
    }
    // Reached when the test or the first Close threw, so the connection may still be open; a
    // second failure is swallowed to keep the first one's text.
    if (result.outcome != RfcProbeResult::Passed) {
        try {
            rfc.Close();
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    }
    return result;
}
