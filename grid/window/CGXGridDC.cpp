// The grid's DC for a scope and the measuring context behind it: CGXGridCore::GetGridDC and
// ReleaseGridDC live here, and only the holder calls them.
#include "CGXGridDC.h"

#include <map>
#include <memory>

#include "CGXDrawContext.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXSavedDC.h"

namespace {

#ifdef _WIN32
// A grid's measuring context, its state as made (put back before it goes) and the number of holders
// that keep it.
struct MeasuringDC {
    std::unique_ptr<CClientDC> pDC;
    std::unique_ptr<GXSavedDC> pSaved;
    // Raised and lowered by CGXGridDC, not by GetGridDC, which only makes the entry.
    int nHolders = 0;
};

std::map<const CGXGridCore*, MeasuringDC>& MeasuringDCs()
{
    static std::map<const CGXGridCore*, MeasuringDC> dcs;
    return dcs;
}

void Discard(std::map<const CGXGridCore*, MeasuringDC>::iterator it)
{
    // The saved state must be put back while the DC still exists; erasing the entry then destroys
    // the DC.
    it->second.pSaved.reset();
    MeasuringDCs().erase(it);
}
#endif

} // namespace

CGXGridDC::CGXGridDC(CGXGridCore* pGrid, BOOL bWanted) : m_pGrid(pGrid), m_pDC(nullptr), m_bLocked(FALSE)
{
    if (!pGrid || !bWanted)
        return;
    m_pDC = pGrid->GetGridDC();
#ifdef _WIN32
    // A draw pass's DC is not counted. m_bLocked remembers that choice, so the destructor lowers
    // the count only if it was raised here, even if a draw pass has begun or ended meanwhile.
    if (m_pDC && !pGrid->m_pDrawContext) {
        MeasuringDCs()[pGrid].nHolders++;
        m_bLocked = TRUE;
    }
#endif
}

CGXGridDC::~CGXGridDC()
{
#ifdef _WIN32
    if (m_bLocked) {
        auto it = MeasuringDCs().find(m_pGrid);
        // Forget may have dropped the entry while this holder was alive.
        if (it != MeasuringDCs().end())
            it->second.nHolders--;
    }
#endif
    // The count has to be lowered before this call, because ReleaseGridDC discards only at zero.
    // With two nested holders the inner one leaves 1 and the context stays; the outer one leaves 0
    // and it goes.
    if (m_pDC)
        m_pGrid->ReleaseGridDC();
}

BOOL CGXGridDC::AnyHeld()
{
#ifdef _WIN32
    return !MeasuringDCs().empty();
#else
    return FALSE;
#endif
}

void CGXGridDC::Forget(const CGXGridCore* pGrid)
{
#ifdef _WIN32
    auto it = MeasuringDCs().find(pGrid);
    if (it != MeasuringDCs().end())
        Discard(it);
#else
    (void)pGrid;
#endif
}

CDC* CGXGridCore::GetGridDC()
{
    if (m_pDrawContext)
        return m_pDrawContext->pDC;
#ifdef _WIN32
    if (!HasGridWindow())
        return nullptr;
    MeasuringDC& entry = MeasuringDCs()[this];
    if (!entry.pDC) {
        entry.pDC.reset(new CClientDC(m_pGridWnd));
        // Saved before the mapping and font are set, so that restoring undoes both.
        entry.pSaved.reset(new GXSavedDC(entry.pDC->m_hDC));
        SetupDCMapping(entry.pDC.get(), FALSE);
        CGXStylesMap* pMap = GetStylesMap();
        CGXStyle* pStandard = nullptr;
        // Without a standard style the DC keeps the font it came with.
        if (pMap && pMap->LookupStyle(pMap->m_wStyleStandard, pStandard) && pStandard)
            LoadFont(entry.pDC.get(), *pStandard, nullptr);
    }
    return entry.pDC.get();
#else
    return nullptr;
#endif
}

void CGXGridCore::ReleaseGridDC()
{
#ifdef _WIN32
    if (m_pDrawContext)
        return;
    auto it = MeasuringDCs().find(this);
    if (it != MeasuringDCs().end() && it->second.nHolders <= 0)
        Discard(it);
#endif
}
