#include "admin/tidy.h"

#include "app/db/statements/heldrows.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/tablenames.h"
#include "app/db/statements/transaction.h"
#include "documents/documentkind.h"
#include "documents/openentries.h"
#include "posting/stockposting.h"

#include <QList>
#include <QString>
#include <array>

namespace admin {
namespace {

// One rule of the tidy: rows of table whose column is empty go; or, with a header table, lines whose
// column names no header.
struct Rule {
    QString table;
    QString column;
    QString headerTable;
    int barAfter; // where the progress bar stands after the rule; -1: where it stood
    // Set on a document header rule: the documents it deletes leave the stock totals of this kind.
    const documents::DocumentKind* documents = nullptr;
};

// The document tables are tidied in this order, a kind's header before its lines; the bar is set after
// the lines where given. Every document kind has its step.
struct DocumentStep {
    posting::StockClassCode stockClass;
    posting::Direction direction;
    int barAfter;
};

using posting::Direction;
using posting::StockClassCode;
constexpr std::array documentSteps{
    DocumentStep{StockClassCode::Finished, Direction::Receipt, -1},
    DocumentStep{StockClassCode::SemiFinished, Direction::Receipt, -1},
    DocumentStep{StockClassCode::Defective, Direction::Receipt, 200},
    DocumentStep{StockClassCode::RawMaterial, Direction::Receipt, 600},
    DocumentStep{StockClassCode::RawMaterial, Direction::Issue, -1},
    DocumentStep{StockClassCode::Finished, Direction::Issue, 800},
    DocumentStep{StockClassCode::Defective, Direction::Issue, -1},
    DocumentStep{StockClassCode::SemiFinished, Direction::Issue, tidyBarFull},
};

// In the order they run: each header table is tidied before the lines compared with it.
QList<Rule> rules() {
    QList<Rule> list{
        {db::tables::staff, "name", {}, 50},
        {db::tables::departments, "bmmc", {}, -1},
        {db::tables::company, "yymc", {}, 100},
    };
    for (const DocumentStep& step : documentSteps) {
        const documents::DocumentKind& kind = documents::documentKind(step.stockClass, step.direction);
        list << Rule{kind.headerTable, kind.numberColumn(), {}, -1, &kind}
             << Rule{kind.linesTable, kind.numberColumn(), kind.headerTable, step.barAfter};
    }
    list << Rule{db::tables::units, "jldw", {}, -1} << Rule{db::tables::productHeaders, "cpbh", {}, -1}
         << Rule{db::tables::productLines, "cpbh", db::tables::productHeaders, -1}
         << Rule{db::tables::materialHeaders, "cpbh", {}, -1}
         << Rule{db::tables::materialLines, "cpbh", db::tables::materialHeaders, -1};
    return list;
}

// The rows a rule without a header table deletes.
QString emptyCondition(const QString& column) {
    return QStringLiteral("%1 IS NULL OR %1 = ''").arg(column);
}

// The registration row goes only when the factory name is missing: a missing English name is no reason
// to lose the factory's registration. Lines whose number is Null stay, as they always have: "NOT (x IN
// (…))" is never true for a Null in the stock room's database, while SQLite finds it true when the
// header table is empty.
QString statementOf(const Rule& rule) {
    if (rule.headerTable.isEmpty())
        return QStringLiteral("DELETE FROM %1 WHERE %2").arg(rule.table, emptyCondition(rule.column));
    return QStringLiteral("DELETE FROM %1 WHERE %2 IS NOT NULL AND NOT (%3)")
        .arg(rule.table, rule.column, db::heldByAHeader(rule.column, rule.headerTable));
}

} // namespace

void tidyDatabase(const std::function<void(int bar)>& progress) {
    db::Transaction transaction;
    int bar = 0;
    for (const Rule& rule : rules()) {
        // The documents a header rule deletes leave the stock totals with their lines, as 删除 takes a
        // document out; lines no header held were never counted in them.
        if (rule.documents)
            documents::dropLinesOfDeletedHeaders(*rule.documents, emptyCondition(rule.column));
        db::exec(statementOf(rule));
        if (rule.barAfter >= 0)
            bar = rule.barAfter;
        if (progress)
            progress(bar);
    }
    transaction.commit();
}

} // namespace admin
