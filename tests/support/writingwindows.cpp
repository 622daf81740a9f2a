/*
 * Names the windows that write records and seeds one record for each of them through db::exec.
 * Document and catalogue window names come from their kind registries, followed by five fixed
 * system windows. Seeding writes to each kind's header and lines tables, then to the system tables
 * behind those fixed windows.
 */
#include "tests/support/writingwindows.h"

#include "app/db/statements/sql.h"
#include "documents/documentkind.h"
#include "masterdata/cataloguekind.h"

QStringList writingWindows() {
    QStringList windows;
    // Documents come first and catalogues second, in registry order, so the list's order follows
    // the registries.
    for (const documents::DocumentKind& kind : documents::documentKinds())
        windows << kind.windowName;
    for (const masterdata::CatalogueKind& kind : masterdata::catalogueKinds())
        windows << kind.windowName;
    windows << "sys_bmsz"
            << "sys_gzry"
            << "sys_JLDW"
            << "Sys_YYsz"
            << "sys_QXSZ";
    return windows;
}

void seedARecordForEveryWindow() {
    for (const documents::DocumentKind& kind : documents::documentKinds()) {
        const QString number = kind.numberColumn();
        // The header and its line both carry 'D0001' in the kind's own number column, so the line
        // matches the header.
        db::exec(QStringLiteral("INSERT INTO %1 (%2, djrq, ckmc) VALUES ('D0001', '2004-04-19', '成品仓库')")
                     .arg(kind.headerTable, number));
        db::exec(
            QStringLiteral("INSERT INTO %1 (%2, cpmc, sl, ckmc) VALUES ('D0001', 'Table', 3, '成品仓库')")
                .arg(kind.linesTable, number));
    }
    for (const masterdata::CatalogueKind& kind : masterdata::catalogueKinds()) {
        // The catalogue header and its line share item code 'C0001', and the line adds a
        // specification.
        db::exec(
            QStringLiteral("INSERT INTO %1 (cpbh, cpmc) VALUES ('C0001', 'Table')").arg(kind.headerTable));
        db::exec(QStringLiteral("INSERT INTO %1 (cpbh, cpmc, gg) VALUES ('C0001', 'Table', '1*1')")
                     .arg(kind.linesTable));
    }
    db::exec("INSERT INTO sys_bmsz (bmbh, bmmc, sjbm) VALUES ('B0001', '成品仓库', '无')");
    // This staff row names the department by both bmmc and bmbh, using the values just inserted
    // into sys_bmsz, so the two rows agree.
    db::exec("INSERT INTO sys_gzry (bmmc, name, zhwu, zgbh, bmbh) VALUES ('成品仓库', '张三', '仓管员', "
             "'Z0001', 'B0001')");
    db::exec("INSERT INTO sys_jldw (jlbh, jldw) VALUES ('J0001', '张')");
    db::exec("INSERT INTO sys_gsmc (yymc) VALUES ('木器厂')");
    // This adds a second operator row, 'zs', beside any that already exist.
    db::exec("INSERT INTO hn_pass (name, pass, t25) VALUES ('zs', 'pw', 'True')");
}
