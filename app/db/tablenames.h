#pragma once

#include <QString>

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

} // namespace db::tables
