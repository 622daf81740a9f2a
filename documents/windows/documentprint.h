#pragma once

#include <QString>

class QWidget;

namespace documents {

struct DocumentKind;

// "打印" of a document window. A number box that is empty once trimmed is refused with a stop
// message; otherwise the current document (the stored header headerId) under the number the box holds,
// as typed, is laid out through the window's layout with the window's own texts and shown in the modal
// preview. Raises std::out_of_range for a layout that does not exist, db::DbError when the query fails.
void printDocument(QWidget* parent, const DocumentKind& kind, const QString& numberBoxText, qint64 headerId);

} // namespace documents
