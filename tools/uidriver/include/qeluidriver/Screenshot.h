// Captures what the user sees of a window: the window is raised, repainted, and its on-screen
// pixels copied into a 32-bpp DIB section. Only the visible on-screen part can be captured.
#pragma once

#include "qeluidriver/Image.h"
#include "qeluidriver/Window.h"

namespace qel::ui {

class Screenshot {
public:
    // Throws UiError when the window is gone or has no size.
    static Image Capture(const Window& window);
    // Capture and save (BMP, or PNG by extension); throws UiError on failure. Returns the image.
    static Image Save(const Window& window, const std::string& path);
    // What a capture of the window shows unpainted: each visible child control whose area is
    // mostly black, and each black 16 x 16 block of the window's own face. Empty when the capture
    // shows the window painted. (Dialog controls draw black only as text and thin lines.)
    static std::string Unpainted(const Window& window, const Image& image);
    // Captures until a capture shows the window painted (Unpainted says nothing) or the time is up,
    // and returns the last capture: on a busy machine the display server may draw what a program
    // painted well after the program answered. A window that stays unpainted still shows so.
    static Image CapturePainted(const Window& window, unsigned timeoutMs = 5000);
};

}  // namespace qel::ui
