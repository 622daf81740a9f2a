#pragma once

// Drops the warnings the offscreen platform gives each time a window shows, for what that platform cannot
// do: pass a window's layout minimum size on ("This plugin does not support propagateSizeHints()") and
// raise a window it opens ("This plugin does not support raise()"). Qt's own doing, not the window's.
// Every other message goes to the log as before. Call it once the test has begun (initTestCase), after Qt
// Test has installed its own handler.
void dropOffscreenWarnings();
