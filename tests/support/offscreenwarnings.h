#pragma once

// Drops the one warning the offscreen platform gives each time a shown window's layout passes its minimum
// size on, which that platform cannot do ("This plugin does not support propagateSizeHints()"): Qt's own
// doing, not the window's. Every other message goes to the test log as before. Call it once the test has
// begun (initTestCase), after Qt Test has installed its own handler.
void dropSizeHintWarnings();
