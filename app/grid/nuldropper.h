#pragma once

class QLineEdit;

namespace grid {

// A box drops a NUL from whatever arrives in it (typing, a paste, an input method, the accessibility
// interface, a text set by code) before anyone hears of the text: no text the program stores or compares
// holds one (db::withoutNul). A box with a validator of its own keeps it, and that validator decides.
void dropNulIn(QLineEdit* box);

} // namespace grid
