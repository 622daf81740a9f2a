#pragma once

#include "app/report/layout.h"

#include <QString>

namespace documents {

// The print-out layouts of the stock documents, as designed: CK_CpRk_Rpt, CK_CpCk_Rpt, Ck_BCpRk_Rpt,
// Ck_BcPcK_Rpt, Ck_CcPrK_Rpt and Ck_CcPcK_Rpt. Each prints one document: title, company name and the
// number, type and date over a ruled table of its lines, then the warehouse and storekeeper once at
// the end. A print works on its own copy, so what one print sets never shows in the next.
// Raises std::out_of_range for a name that is no document layout.
const report::Layout& documentLayout(const QString& name);

} // namespace documents
