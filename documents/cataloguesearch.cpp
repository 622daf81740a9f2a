#include "documents/cataloguesearch.h"

#include "app/db/statements/sql.h"
#include "app/db/statements/tablenames.h"

namespace documents {
namespace {

// The typed text goes in as a pattern: "%" and "_" typed into a cell act as the wildcards they are,
// and "[" is an ordinary character. matches() takes a pattern of any length, so no text, however long,
// can make the query fail.
QString containing(const QString& text) {
    return u'%' + text + u'%';
}

QString source(Catalogue catalogue) {
    switch (catalogue) {
    case Catalogue::ProductsNoColour:
        return QStringLiteral("SELECT DISTINCT cplb, cpbh, cpmc, gg, caizh, dw, kcsx, kcxx FROM %1")
            .arg(db::tables::productLines);
    case Catalogue::Materials:
        return QStringLiteral(
                   "SELECT DISTINCT cpbh, cplb, cpmc, gg, caizh, yanse, dw, kcsx, kcxx, gys_dj, gys_bizh, "
                   "jmdj, jkdj FROM %1")
            .arg(db::tables::materialLines);
    case Catalogue::Products:
    case Catalogue::ByGoodsType:
        break;
    }
    return QStringLiteral(
               "SELECT DISTINCT cpbh, cplb, cpmc, gg, caizh, yanse, dw, kcsx, kcxx, gys_dj, dj FROM %1")
        .arg(db::tables::productLines);
}

} // namespace

db::RecordSet searchCatalogue(Catalogue catalogue, const QString& name, const QString& size) {
    QString sql = source(catalogue) + QStringLiteral(" WHERE matches(cpmc, ?)");
    QVariantList params{containing(name)};
    if (!size.isNull()) {
        sql += QStringLiteral(" AND matches(gg, ?)");
        params << containing(size);
    }
    return db::query(sql, params);
}

} // namespace documents
