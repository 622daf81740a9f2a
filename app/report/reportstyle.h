#pragma once

#include "app/report/layout.h"

#include <QString>

namespace report {

// The faces and measures that the designed layouts share, document print-outs and lists alike.

// The Song face of titles, values and table rows, and the Ming face of headings.
inline const QString songFace = QStringLiteral("宋体");
inline const QString mingFace = QStringLiteral("細明體");
// The point size of table headings and rows.
inline constexpr double tableTextSize = 11.25;
// The company name under the title.
inline const Font companyFont{songFace, 12, true};
// The height of a line of table text, and the depth at which the rule under a table row lies.
inline constexpr int textLineHeight = 283;
inline constexpr int rowRuleDepth = 425;

} // namespace report
