// The grid-level feature installers: each creates its feature object when the core's pointer for
// it is null, stores it and lists it for deletion with the core. The table below is the one
// place that names them, in the order the control factory runs them.
// Not built yet: the feature classes themselves; an installer whose class is not built has no
// creator (nullptr) and leaves its pointer null.
#include "CGXGridCore.h"

#include <type_traits>

#include "CGXCommandFactory.h"
#include "CGXCalcSizeImp.h"
#include "CGXGridCoveredCellsImp.h"
#include "CGXDrawSpannedCellsImp.h"
#include "CGXGridOldDrawingImp.h"
#include "CGXGridFloatCellsImp.h"
#include "CGXGridMergeCellsImp.h"
#include "CGXGridSortImp.h"
#include "CGXGridMoveRowsColsImp.h"
#include "CGXGridUpdateHintImp.h"
#include "CGXGridUserDragSelectRangeImp.h"
#include "CGXGridExcelLikeFillImp.h"
#include "CGXGridExcelLikeFrameImp.h"
#include "CGXGridUserSelectRangeImp.h"
#include "CGXGridFreezeMenuHelperImp.h"
#include "CGXGridPrintImp.h"
#include "CGXGridHideCellsImp.h"
#include "CGXGridMarkEditHeaderImp.h"
#include "CGXGridOptimizedUpdateImp.h"
#include "CGXGridResizeToFitImp.h"
#include "CGXGridUserResizeCellsImp.h"
#include "CGXGridFindReplaceImp.h"
#include "CGXGridDirectCopyMoveCellsImp.h"
#include "CGXGridTextDataExchangeImp.h"
#include "CGXGridStyleDataExchangeImp.h"
#include "CGXGridCutPasteImp.h"
#include "CGXGridClearCellsImp.h"

namespace {

template <class T, class CREATE>
void GXInstallFeature(CGXGridCore* pGrid, T*& pMember, CREATE create)
{
    if constexpr (!std::is_same_v<CREATE, std::nullptr_t>) {
        if (pMember)
            return;
        pMember = create();
        if (pMember)
            pGrid->AddFeature(pMember);
    }
}

} // namespace

// I(installer, member, creator): the creator makes the feature object (nullptr: not built yet).
// The selection comes before its frame, and the frame before the fill that draws on it.
#define GX_GRID_INSTALLERS(I)                                                  \
    I(InstallPrintImp, m_pPrintImp, GXCreateGridPrintImp)                      \
    I(InstallSortImp, m_pSortImp, GXCreateGridSortImp)                         \
    I(InstallOldDrawingImp, m_pOldDrawingImp, GXCreateGridOldDrawingImp)       \
    I(InstallCoveredCellsImp, m_pCoveredCellsImp, GXCreateGridCoveredCellsImp) \
    I(InstallSpannedCellsImp, m_pDrawSpannedCellsImp, GXCreateDrawSpannedCellsImp) \
    I(InstallFloatCellsImp, m_pFloatCellsImp, GXCreateGridFloatCellsImp)       \
    I(InstallMergeCellsImp, m_pMergeCellsImp, GXCreateGridMergeCellsImp)       \
    I(InstallCommandFactory, m_pCommandFactory, GXCreateCommandFactory)        \
    I(InstallUpdateHintImp, m_pUpdateHintImp, GXCreateGridUpdateHintImp)       \
    I(InstallResizeToFitImp, m_pResizeToFitImp, GXCreateGridResizeToFitImp)   \
    I(InstallCalcSizeImp, m_pCalcSizeImp, GXCreateCalcSizeImp)                 \
    I(InstallHideCellsImp, m_pHideCellsImp, GXCreateGridHideCellsImp)         \
    I(InstallFindReplaceImp, m_pFindReplaceImp, GXCreateGridFindReplaceImp)    \
    I(InstallUserSelectRangeImp, m_pUserSelectRangeImp, GXCreateGridUserSelectRangeImp) \
    I(InstallExcelLikeFrameImp, m_pExcelLikeFrameImp, GXCreateGridExcelLikeFrameImp) \
    I(InstallExcelLikeFillImp, m_pExcelLikeFillImp, GXCreateGridExcelLikeFillImp) \
    I(InstallUserDragSelectRangeImp, m_pUserDragSelectRangeImp, GXCreateGridUserDragSelectRangeImp) \
    I(InstallMoveRowsColsImp, m_pMoveRowsColsImp, GXCreateGridMoveRowsColsImp) \
    I(InstallUserResizeCellsImp, m_pUserResizeCellsImp, GXCreateGridUserResizeCellsImp) \
    I(InstallOptimizedUpdateImp, m_pOptimizedUpdateImp, GXCreateGridOptimizedUpdateImp) \
    I(InstallMarkEditHeaderImp, m_pMarkEditHeaderImp, GXCreateGridMarkEditHeaderImp) \
    I(InstallFreezeMenuHelperImp, m_pFreezeMenuHelperImp, GXCreateGridFreezeMenuHelperImp) \
    I(InstallDirectCopyMoveCellsImp, m_pDirectCopyMoveImp, GXCreateGridDirectCopyMoveCellsImp) \
    I(InstallTextDataExchangeImp, m_pTextDataExchangeImp, GXCreateGridTextDataExchangeImp) \
    I(InstallStyleDataExchangeImp, m_pStyleDataExchangeImp, GXCreateGridStyleDataExchangeImp) \
    I(InstallCutPasteImp, m_pCutPasteImp, GXCreateGridCutPasteImp)            \
    I(InstallClearCellsImp, m_pClearCellsImp, GXCreateGridClearCellsImp)

#define GX_DEFINE_INSTALLER(installer, member, creator) \
    void CGXGridCore::installer() { GXInstallFeature(this, member, creator); }
GX_GRID_INSTALLERS(GX_DEFINE_INSTALLER)
#undef GX_DEFINE_INSTALLER

void CGXGridCore::InstallAllFeatures()
{
#define GX_CALL_INSTALLER(installer, member, creator) installer();
    GX_GRID_INSTALLERS(GX_CALL_INSTALLER)
#undef GX_CALL_INSTALLER
}
