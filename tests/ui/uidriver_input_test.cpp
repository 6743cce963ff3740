// Real mouse and keyboard input (SendInput). It goes to the foreground window of the display, so
// this test runs alone (RUN_SERIAL): another program's window must not take the focus meanwhile.
#include <initializer_list>

#include "driver_fixture.h"

using namespace qel::ui;
using namespace driver_test;

namespace {

// Real input through SendInput goes to the foreground window; a mouse click gives the focus.
TEST_F(DriverTest, RealMouseAndKeyboardInput) {
    Ctl(IDC_NAME).SetText("Eve");
    Ctl(IDC_APPLY).MouseClick();
    WaitText(IDC_GREETING, "Hello, Eve");
    EXPECT_EQ(Window(GetForegroundWindow()), main_);

    Ctl(IDC_NAME).SetText("");
    Ctl(IDC_NAME).MouseClick();
    Wait::Until([&] { return Keyboard::FocusOf(main_) == Ctl(IDC_NAME); }, "focus in the name edit", kTimeout);
    for (UINT vk : {UINT('Z'), UINT('O'), UINT('E')}) Keyboard::SendInputKey(vk);
    WaitText(IDC_NAME, "zoe");
    EXPECT_TRUE(Ctl(IDC_APPLY).IsEnabled());
}

}  // namespace
