#pragma once

#include <QString>

class QWidget;

namespace documents {

// "打印" of a document window (CK_cprk_Djb, CK_YlRk_DjB, CK_CpCk_DjB, CK_YLcK_dJB, Ck_BcPRk_DjB,
// CK_BCpCk_DjB, Ck_CcPrK_DjB, Ck_CcPcK_DjB; the name in any case). A number box that is empty once
// trimmed is refused with a stop message; otherwise the document whose number the box holds, as
// typed, is laid out through the window's layout with the window's own texts and shown in the modal
// preview. Raises std::out_of_range for a name that is no document window, db::DbError when the
// query fails.
void printDocument(QWidget* parent, const QString& windowName, const QString& numberBoxText);

} // namespace documents
