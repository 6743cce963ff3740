// Changes of base styles, the styles map and the properties are recorded for undo with what they
// replace, except while a command is rolled back; the command factory owns what it is given.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../gridwindow_support/NullCommandFactory.h"
#include "CellsGrid.h"
#include "CGXProperties.h"

namespace undo_test {

namespace {

// Writes down the change commands it is asked for and frees what it is given; makes none.
class RecordingFactory : public NullCommandFactory {
public:
    CGXCommand* CreateChangeStylesMapCmd(CObject* pOld, int ctCmd) override
    {
        std::unique_ptr<CObject> owned(pOld);
        log.push_back("styles map " + std::to_string(ctCmd) + (dynamic_cast<CGXStylesMap*>(pOld) ? " map" : ""));
        return nullptr;
    }
    CGXCommand* CreateChangePropertiesCmd(CObject* pOld, int ctCmd) override
    {
        std::unique_ptr<CObject> owned(pOld);
        log.push_back("properties " + std::to_string(ctCmd) + (dynamic_cast<CGXProperties*>(pOld) ? " kept" : ""));
        return nullptr;
    }
    CGXCommand* CreateChangeBaseStyleCmd(WORD wId, const CGXStyle& style, LPCTSTR pszName, int ctCmd) override
    {
        log.push_back("base style " + std::to_string(wId) + " " + (pszName ? pszName : "?") + " " +
                      std::string(style.GetValue()) + " " + std::to_string(ctCmd));
        return nullptr;
    }
    std::vector<std::string> log;
};

TEST(Undo, ChangesAreRecordedWithWhatTheyReplace)
{
    CellsGrid grid;
    auto* pFactory = new RecordingFactory;
    grid.AddFeature(pFactory);
    grid.m_pCommandFactory = pFactory;
    CGXStylesMap* pMap = grid.GetStylesMap();
    const WORD wNote = pMap->RegisterStyle("Note", ValueStyle("before"));

    EXPECT_TRUE(grid.ChangeBaseStyle(wNote, ValueStyle("after"), gxOverride, 0, gxDo));
    EXPECT_TRUE(grid.ChangeBaseStyle(wNote, ValueStyle("undone"), gxOverride, 0, gxUndo));
    EXPECT_TRUE(grid.ChangeBaseStyle(wNote, ValueStyle("rolled back"), gxOverride, 0, gxRollback));
    EXPECT_STREQ(grid.GetBaseStyle(wNote)->GetValue(), "rolled back");
    EXPECT_TRUE(grid.ChangeStylesMap(*pMap, 0, gxRedo)); // itself: nothing changes
    EXPECT_TRUE(grid.ChangeProperties(*grid.GetProperties(), 0, gxDo));
    grid.GetParam()->UndoEnabled = FALSE;
    EXPECT_TRUE(grid.ChangeBaseStyle(wNote, ValueStyle("unrecorded"), gxOverride, 0, gxDo));

    const std::string id = std::to_string(wNote);
    EXPECT_EQ(pFactory->log, (std::vector<std::string>{"base style " + id + " Note before 0",
                                                       "base style " + id + " Note after 2", "styles map 3 map",
                                                       "properties 0 kept"}));
    EXPECT_STREQ(grid.GetValueRowCol(0, 2), "B"); // the map kept its styles
}

} // namespace

}  // namespace undo_test
