#pragma once

#include "app/report/layout.h"

#include <QFont>
#include <QString>

namespace report {

// The installed family that prints a layout's typeface. The layouts name Windows Song and Ming faces
// (宋体, 細明體) that this system lacks; they, and any family that cannot show Chinese, become AR PL
// UMing, a TrueType Ming face. Qt's PDF writer keeps the text of a TrueType face searchable, while
// with the OpenType Noto CJK faces it loses characters; Noto CJK serves only when UMing is missing.
QString installedFamily(const QString& family);

// A Qt font for a layout font, sized in twips: prints are measured and drawn in twips, so a text
// measures the same on screen, on paper and in a PDF.
QFont qtFont(const Font& font);

} // namespace report
