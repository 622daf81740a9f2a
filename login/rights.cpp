/*
 * Turns an operator row's t1…t29 columns into a Rights set, granting each right whose trimmed text
 * is exactly True, so "true" or "1" grants nothing.
 */
#include "login/rights.h"

#include "app/db/statements/recordset.h"
#include "app/db/statements/vbtext.h"

namespace login {

bool Rights::grants(const QString& storedValue) {
    return db::vbTrim(storedValue) == u"True";
}

Rights Rights::fromCurrentRow(const db::RecordSet& operatorRow) {
    Rights rights;
    for (int column = 1; column <= rightCount; ++column)
        rights.set(column, grants(operatorRow.text(QStringLiteral("t%1").arg(column))));
    return rights;
}

} // namespace login
