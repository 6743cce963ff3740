// The grid-level feature installers: each creates its feature object when the core's pointer for
// it is null, stores it and lists it for deletion with the core, then (in every case) installs
// what its feature relies on. The table below is the one place that names them, in the order the
// control factory runs them.
#include "CGXGridCore.h"

#include "CGXAutoScrollPlugin.h"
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
#include "CGXCoveredCellPoolImp.h"
#include "CGXDataCopyMoveCellsImp.h"
#include "CGXDelayedRangePoolImp.h"
#include "CGXGridParam.h"
#include "CGXGridSortMoveDataImp.h"
#include "CGXSpanCellPoolImp.h"
#include "CGXStyleCompareSubsetImp.h"

namespace {

// The pointer comes in by reference, so the new object lands in the core's own member, and that
// member doubles as the mark that the feature is installed. T follows from the member's type, and
// the creator is called without arguments.
template <class T, class CREATE>
void GXInstallFeature(CGXGridCore* pGrid, T*& pMember, CREATE create)
{
    // Without this test a second call would make and list another object and overwrite the pointer
    // to the first. The return leaves this helper only, so the installer that called it still goes
    // on to its `then` steps.
    if (pMember)
        return;
    pMember = create();
    // A creator that returns null adds nothing to the deletion list. The member stays null too, so
    // the next call of the installer tries again.
    if (pMember)
        pGrid->AddFeature(pMember);
}

} // namespace

// I(installer, member, creator, then): the creator makes the feature object; `then` installs what
// the feature relies on, whether or not the object was made just now. The selection comes before
// its frame, and the frame before the fill that draws on it.
#define GX_NOTHING
// The `then` text is pasted in as statements, so each one brings its own semicolon, and a comma
// outside parentheses would split it into extra macro arguments. Because `then` runs on every
// call, even when the object exists, installers that named each other in a circle would recurse
// without end. Chains are fine: InstallExcelLikeFill calls InstallExcelLikeFrame, which calls
// InstallUserSelectRange. In InstallCoveredCells a core without a parameter object skips the pool
// creation, and a later call, once m_pParam is set, makes up for it.
#define GX_GRID_INSTALLERS(I)                                                                    \
    I(InstallPrinting, m_pPrintImp, GXCreateGridPrintImp, GX_NOTHING)                            \
    I(InstallSort, m_pSortImp, GXCreateGridSortImp, GXInstallSortMoveData();)                    \
    I(InstallOldDrawing, m_pOldDrawingImp, GXCreateGridOldDrawingImp, GX_NOTHING)                \
    I(InstallCoveredCells, m_pCoveredCellsImp, GXCreateGridCoveredCellsImp,                      \
      GXInstallCoveredCellPool(); if (m_pParam) m_pParam->CreateCoveredCellPool();               \
      InstallDrawSpannedCells();)                                                                \
    I(InstallDrawSpannedCells, m_pDrawSpannedCellsImp, GXCreateDrawSpannedCellsImp, GX_NOTHING)  \
    I(InstallFloatCells, m_pFloatCellsImp, GXCreateGridFloatCellsImp,                            \
      GXInstallSpanCellPool(); GXInstallDelayedRangePool(); InstallDrawSpannedCells();           \
      InstallCalcSize();)                                                                        \
    I(InstallMergeCells, m_pMergeCellsImp, GXCreateGridMergeCellsImp,                            \
      InstallDrawSpannedCells(); GXInstallSpanCellPool(); GXInstallDelayedRangePool();           \
      GXInstallStyleCompareSubset();)                                                            \
    I(InstallCommandFactory, m_pCommandFactory, GXCreateCommandFactory, GX_NOTHING)              \
    I(InstallUpdateHint, m_pUpdateHintImp, GXCreateGridUpdateHintImp, GX_NOTHING)               \
    I(InstallResizeToFit, m_pResizeToFitImp, GXCreateGridResizeToFitImp, InstallCalcSize();)    \
    I(InstallCalcSize, m_pCalcSizeImp, GXCreateCalcSizeImp, GX_NOTHING)                          \
    I(InstallHideCells, m_pHideCellsImp, GXCreateGridHideCellsImp, GX_NOTHING)                   \
    I(InstallFindReplace, m_pFindReplaceImp, GXCreateGridFindReplaceImp, GX_NOTHING)             \
    I(InstallUserSelectRange, m_pUserSelectRangeImp, GXCreateGridUserSelectRangeImp, GX_NOTHING) \
    I(InstallExcelLikeFrame, m_pExcelLikeFrameImp, GXCreateGridExcelLikeFrameImp,                \
      InstallUserSelectRange();)                                                                 \
    I(InstallExcelLikeFill, m_pExcelLikeFillImp, GXCreateGridExcelLikeFillImp,                   \
      InstallExcelLikeFrame();)                                                                  \
    I(InstallUserDragSelectRange, m_pUserDragSelectRangeImp, GXCreateGridUserDragSelectRangeImp, \
      InstallUserSelectRange(); InstallMoveRowsCols();)                                          \
    I(InstallMoveRowsCols, m_pMoveRowsColsImp, GXCreateGridMoveRowsColsImp, GX_NOTHING)          \
    I(InstallUserResizeCells, m_pUserResizeCellsImp, GXCreateGridUserResizeCellsImp, GX_NOTHING) \
    I(InstallOptimizedUpdate, m_pOptimizedUpdateImp, GXCreateGridOptimizedUpdateImp, GX_NOTHING) \
    I(InstallMarkEditHeader, m_pMarkEditHeaderImp, GXCreateGridMarkEditHeaderImp, GX_NOTHING)    \
    I(InstallFreezeMenuHelper, m_pFreezeMenuHelperImp, GXCreateGridFreezeMenuHelperImp, GX_NOTHING) \
    I(InstallDirectCopyMoveCells, m_pDirectCopyMoveImp, GXCreateGridDirectCopyMoveCellsImp,      \
      GXInstallDataCopyMoveCells();)                                                             \
    I(InstallTextDataExchange, m_pTextDataExchangeImp, GXCreateGridTextDataExchangeImp, GX_NOTHING) \
    I(InstallStyleDataExchange, m_pStyleDataExchangeImp, GXCreateGridStyleDataExchangeImp, GX_NOTHING) \
    I(InstallCutPaste, m_pCutPasteImp, GXCreateGridCutPasteImp, GX_NOTHING)                      \
    I(InstallClearCells, m_pClearCellsImp, GXCreateGridClearCellsImp, GX_NOTHING)

// `then` stands without a semicolon of its own, so GX_NOTHING leaves an empty line there and a row
// may hold several statements.
#define GX_DEFINE_INSTALLER(installer, member, creator, then) \
    void CGXGridCore::installer()                             \
    {                                                         \
        GXInstallFeature(this, member, creator);              \
        then                                                  \
    }
// The InstallSort row, for example, becomes a method that passes m_pSortImp and
// GXCreateGridSortImp to GXInstallFeature and then calls GXInstallSortMoveData. A new row also
// needs its method and member declared in the class.
GX_GRID_INSTALLERS(GX_DEFINE_INSTALLER)
#undef GX_DEFINE_INSTALLER

void CGXGridCore::InstallAutoScroll()
{
    // Here an existing object ends the whole installer, as there are no further steps to repeat.
    if (m_pAutoScrollPlugin)
        return;
    // This creator takes the core as its argument, which the argument-free call in
    // GXInstallFeature cannot supply, so the installer is written out by hand.
    m_pAutoScrollPlugin = GXCreateAutoScrollPlugin(this);
    AddFeature(m_pAutoScrollPlugin); // deleted with the core; it leaves the plug-in list itself
    // This puts it in the list that DispatchToPlugins walks for window messages. With no window
    // yet, it gets its handle there with the first message.
    AddPlugin(m_pAutoScrollPlugin);
}

// Auto-scroll is not in the table, so InstallAutoScroll has to be called separately. Calling this
// again keeps the objects already made and repeats only the `then` steps.
void CGXGridCore::InstallAllFeatures()
{
#define GX_CALL_INSTALLER(installer, member, creator, then) installer();
    // A row may find its object already made by an earlier one: InstallCoveredCells calls
    // InstallDrawSpannedCells, whose own row comes next and keeps that object.
    GX_GRID_INSTALLERS(GX_CALL_INSTALLER)
#undef GX_CALL_INSTALLER
}
