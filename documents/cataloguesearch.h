#pragma once

#include "app/db/statements/recordset.h"
#include "documents/documentkind.h"

#include <QString>

namespace documents {

// The catalogue lines whose name contains name and, when size is not null, whose size contains size.
// Typed wildcard characters match only themselves.
db::RecordSet searchCatalogue(Catalogue catalogue, const QString& name, const QString& size = QString());

} // namespace documents
