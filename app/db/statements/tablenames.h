#pragma once

#include <QString>
#include <QStringList>

// Names of the tables that more than one subsystem reaches.
namespace db::tables {

inline const QString settings = QStringLiteral("data_link");
inline const QString operators = QStringLiteral("hn_pass");
inline const QString company = QStringLiteral("sys_gsmc");
inline const QString departments = QStringLiteral("sys_bmsz");
inline const QString staff = QStringLiteral("sys_gzry");
inline const QString units = QStringLiteral("sys_jldw");
inline const QString productHeaders = QStringLiteral("yy_bzdj");
inline const QString productLines = QStringLiteral("yy_bzdj_b");
inline const QString materialHeaders = QStringLiteral("sys_ylmc_h");
inline const QString materialLines = QStringLiteral("sys_ylmc_b");
inline const QString openEntries = QStringLiteral("open_entries");

// Every table of the supplied schema (app/db/schema.sql, built into the program) but the program's own, in
// the schema's order: a file without one of them is not a stock-room database. Raises DbError when the
// program lacks the schema.
QStringList all();

// The tables of the program's own, at the end of the schema; a database made before one of them gets it
// when it is opened.
inline QStringList ownTables() {
    return {openEntries};
}

} // namespace db::tables
