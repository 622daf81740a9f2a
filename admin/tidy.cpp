#include "admin/tidy.h"

#include "app/db/sql.h"
#include "app/db/transaction.h"

#include <QString>
#include <array>

namespace admin {
namespace {

// One rule of the tidy: rows of table whose column is empty go; or, with a header table, lines whose
// column names no header.
struct Rule {
    const char* table;
    const char* column;
    const char* headerTable;
    int barAfter;
};

// In the order they run: each header table is tidied before the lines compared with it.
constexpr std::array rules{
    Rule{"sys_gzry", "name", nullptr, 50},          Rule{"sys_bmsz", "bmmc", nullptr, -1},
    Rule{"sys_gsmc", "yymc", nullptr, 100},         Rule{"ck_cprk_h", "rkdh", nullptr, -1},
    Rule{"ck_cprk_b", "rkdh", "ck_cprk_h", -1},     Rule{"ck_bcprk_h", "rkdh", nullptr, -1},
    Rule{"ck_bcprk_b", "rkdh", "ck_bcprk_h", -1},   Rule{"ck_ccprk_h", "rkdh", nullptr, -1},
    Rule{"ck_ccprk_b", "rkdh", "ck_ccprk_h", 200},  Rule{"ck_ylrk_h", "rkdh", nullptr, -1},
    Rule{"ck_ylrk_b", "rkdh", "ck_ylrk_h", 600},    Rule{"ck_ylck_h", "ckdh", nullptr, -1},
    Rule{"ck_ylck_b", "ckdh", "ck_ylck_h", -1},     Rule{"ck_cpck_h", "ckdh", nullptr, -1},
    Rule{"ck_cpck_b", "ckdh", "ck_cpck_h", 800},    Rule{"ck_ccpck_h", "ckdh", nullptr, -1},
    Rule{"ck_ccpck_b", "ckdh", "ck_ccpck_h", -1},   Rule{"ck_bcpck_h", "ckdh", nullptr, -1},
    Rule{"ck_bcpck_b", "ckdh", "ck_bcpck_h", 1000}, Rule{"sys_jldw", "jldw", nullptr, -1},
    Rule{"yy_bzdj", "cpbh", nullptr, -1},           Rule{"yy_bzdj_b", "cpbh", "yy_bzdj", -1},
    Rule{"sys_ylmc_h", "cpbh", nullptr, -1},        Rule{"sys_ylmc_b", "cpbh", "sys_ylmc_h", -1},
};

// The registration row goes only when the factory name is missing: a missing English name is no reason
// to lose the factory's registration. Lines whose number is Null stay, as they always have: "x NOT IN
// (…)" is never true for a Null in the stock room's database, while SQLite finds it true when the
// header table is empty.
QString statementOf(const Rule& rule) {
    const QString table = QLatin1String(rule.table);
    const QString column = QLatin1String(rule.column);
    if (!rule.headerTable)
        return QStringLiteral("DELETE FROM %1 WHERE %2 IS NULL OR %2 = ''").arg(table, column);
    return QStringLiteral("DELETE FROM %1 WHERE %2 IS NOT NULL AND %2 NOT IN (SELECT DISTINCT %2 FROM %3)")
        .arg(table, column, QLatin1String(rule.headerTable));
}

} // namespace

QList<TidyStatement> tidyStatements() {
    QList<TidyStatement> statements;
    for (const Rule& rule : rules)
        statements << TidyStatement{statementOf(rule), rule.barAfter};
    return statements;
}

void tidyDatabase(const std::function<void(int statement)>& progress) {
    const QList<TidyStatement> statements = tidyStatements();
    db::Transaction transaction;
    for (int i = 0; i < int(statements.size()); ++i) {
        db::exec(statements.at(i).sql);
        if (progress)
            progress(i);
    }
    transaction.commit();
}

} // namespace admin
