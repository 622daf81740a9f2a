#pragma once

#include <QString>

class QWidget;

namespace report {

class PageSet;

// The modal print preview: shows the pages with page turning and zoom, prints them through the print
// dialog and saves them as PDF. Returns when the operator closes it.
void showPreviewDialog(QWidget* parent, const QString& caption, const PageSet& pages);

} // namespace report
