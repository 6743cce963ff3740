// The core's control map: controls are owned once, a control replaced while it is still the
// default or registered again is not freed while in use, and the one-entry cache answers for the
// low 16 bits of an id.
#include <gtest/gtest.h>

#include "CGXGridCore.h"
#include "EngineForTest.h"
#include "GXGridCoreLinks.h"

#include <set>

namespace controls_test {

namespace {

std::set<const void*> g_alive;

class CountedControl : public CGXControl {
public:
    explicit CountedControl(CGXGridCore* pGrid) : CGXControl(pGrid) { g_alive.insert(this); }
    ~CountedControl() override { g_alive.erase(this); }
};

TEST(CoreControls, ReplacedControlsAreFreedOnlyWhenNoLongerInUse)
{
    StartGridEngineOnce();
    g_alive.clear();
    {
        CGXGridCore grid;
        auto* pA = new CountedControl(&grid);
        auto* pB = new CountedControl(&grid);
        auto* pC = new CountedControl(&grid);
        auto* pD = new CountedControl(&grid);
        auto* pE = new CountedControl(&grid);

        grid.RegisterControl(10, pA);
        EXPECT_EQ(grid.GetRegisteredControl(0), pA); // the first control becomes the default
        grid.RegisterControl(10, pA);                // the same control again: kept
        EXPECT_TRUE(g_alive.count(pA));
        EXPECT_EQ(grid.GetRegisteredControl(10), pA);

        grid.RegisterControl(10, pB); // over the default: the default stays alive
        EXPECT_TRUE(g_alive.count(pA));
        EXPECT_EQ(grid.GetRegisteredControl(10), pB); // the cache forgot the replaced control
        EXPECT_EQ(grid.GetRegisteredControl(0), pA);

        grid.RegisterControl(11, pC);
        EXPECT_EQ(grid.GetRegisteredControl(0x0001000B), pC); // upper 16 bits ignored
        grid.RegisterControl(11, pD);                         // C is in no use any more: freed
        EXPECT_FALSE(g_alive.count(pC));
        EXPECT_EQ(grid.GetRegisteredControl(11), pD);

        grid.RegisterControl(12, pE, TRUE); // a new default; the old one is still owned
        EXPECT_EQ(grid.GetRegisteredControl(0), pE);
        EXPECT_TRUE(g_alive.count(pA));
        // An id nothing can be made for (no factory) answers the default and changes nothing.
        CGXAbstractControlFactory* pFactory = GXGetAppData()->m_pControlFactory;
        GXGetAppData()->m_pControlFactory = nullptr;
        EXPECT_EQ(grid.GetRegisteredControl(999), pE);
        GXGetAppData()->m_pControlFactory = pFactory;
        EXPECT_EQ(g_alive.size(), 4u);
        // With the engine's factory the id gets a control of its own, kept for the next ask.
        if (pFactory) {
            CGXControl* pMade = grid.GetRegisteredControl(999);
            EXPECT_NE(pMade, pE);
            EXPECT_EQ(grid.GetRegisteredControl(999), pMade);
            EXPECT_EQ(grid.GetRegisteredControl(0), pE);
        }
    }
    EXPECT_TRUE(g_alive.empty()); // every control freed once with the core
}

} // namespace

}  // namespace controls_test
