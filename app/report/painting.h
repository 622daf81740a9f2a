#pragma once

#include "app/report/pageset.h"

class QPainter;
class QPrinter;

namespace report {

// Paints one page with the paper's top-left corner at the painter's origin; `scale` is device units
// per twip.
void paintPage(QPainter& painter, const Page& page, double scale);

// Writes every page to a PDF file of the pages' paper size; false when the file cannot be written.
bool writePdf(const PageSet& pages, const QString& fileName, const QString& title = QString());

// Prints every page on a printer already set up by its dialog, on paper of the pages' size; false
// when the printer cannot be opened.
bool printPages(QPrinter& printer, const PageSet& pages);

} // namespace report
