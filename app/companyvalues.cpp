/*
 * Reads the first row of the company table, ordered by id, into the context's company fields.
 * readCompanyValues leaves the fields alone when the table is empty. rereadCompanyValues reads
 * into a fresh AppContext, so an empty table empties them. It copies over only the six company
 * fields, keeping the operator name and rights.
 */
#include "app/companyvalues.h"

#include "app/appcontext.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/tablenames.h"
#include "app/db/statements/vbtext.h"

namespace app {
namespace {

QString valueOr(const db::RecordSet& row, const char* column, const QString& whenNull) {
    const QVariant value = row.value(QLatin1String(column));
    // A value that is present goes through vbText; only a Null value takes the fallback.
    return value.isNull() ? whenNull : db::vbText(value);
}

} // namespace

void readCompanyValues(AppContext& context) {
    const db::RecordSet row =
        db::query(QStringLiteral("SELECT yymc, jybm, yydz, phone, fax, http FROM %1 ORDER BY id LIMIT 1")
                      .arg(db::tables::company));
    if (row.isEmpty())
        return;
    // A Null name or fax becomes a single space, while the other columns become an empty string.
    const QString blank = QStringLiteral(" ");
    context.companyName = valueOr(row, "yymc", blank);
    context.companyEname = valueOr(row, "jybm", {});
    context.companyAddr = valueOr(row, "yydz", {});
    context.companyPhone = valueOr(row, "phone", {});
    context.companyFax = valueOr(row, "fax", blank);
    context.companyWeb = valueOr(row, "http", {});
}

void rereadCompanyValues(AppContext& context) {
    AppContext values;
    readCompanyValues(values);
    context.companyName = values.companyName;
    context.companyEname = values.companyEname;
    context.companyAddr = values.companyAddr;
    context.companyPhone = values.companyPhone;
    context.companyFax = values.companyFax;
    context.companyWeb = values.companyWeb;
}

} // namespace app
