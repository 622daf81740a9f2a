#pragma once

#include "app/report/layout.h"

#include <QFont>
#include <QString>

namespace report {

// The installed family that prints a layout's typeface. The layouts name Windows faces (宋体,
// 細明體) that this system lacks; they, and any family that cannot show Chinese, become the installed
// Noto CJK faces so that every glyph of a print renders.
QString installedFamily(const QString& family);

// A Qt font for a layout font drawn at `scale` device units per twip.
QFont qtFont(const Font& font, double scale);

} // namespace report
