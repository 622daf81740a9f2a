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

// Every table the supplied database holds; a file without one of them is not a stock-room database.
inline QStringList all() {
    return {settings,
            operators,
            company,
            departments,
            staff,
            units,
            productHeaders,
            productLines,
            materialHeaders,
            materialLines,
            QStringLiteral("ck_cprk_h"),
            QStringLiteral("ck_cprk_b"),
            QStringLiteral("ck_cpck_h"),
            QStringLiteral("ck_cpck_b"),
            QStringLiteral("ck_bcprk_h"),
            QStringLiteral("ck_bcprk_b"),
            QStringLiteral("ck_bcpck_h"),
            QStringLiteral("ck_bcpck_b"),
            QStringLiteral("ck_ylrk_h"),
            QStringLiteral("ck_ylrk_b"),
            QStringLiteral("ck_ylck_h"),
            QStringLiteral("ck_ylck_b"),
            QStringLiteral("ck_ccprk_h"),
            QStringLiteral("ck_ccprk_b"),
            QStringLiteral("ck_ccpck_h"),
            QStringLiteral("ck_ccpck_b"),
            QStringLiteral("ck_cp_hzk"),
            QStringLiteral("ck_bcp_hzk"),
            QStringLiteral("ck_yl_hzk"),
            QStringLiteral("ck_ccp_hzk")};
}

// The tables of the program's own, at the end of the schema; a database made before one of them gets it
// when it is opened.
inline QStringList ownTables() {
    return {openEntries};
}

} // namespace db::tables
