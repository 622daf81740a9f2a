/*
 * Reads departments and staff from their tables and shapes them into label trees and label lists
 * for the windows. A label joins a name and a five-character code with "|", and the helpers here
 * take it apart by position alone, so they rely on that code length. A tree build runs one query
 * for the top level, then one per top-level department, then, with staff, one per department. A
 * query that fails empties only its own branch.
 */
#include "masterdata/orgchart.h"

#include "app/db/statements/dberror.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/tablenames.h"
#include "app/db/statements/vbtext.h"

namespace masterdata {
namespace {

// The parent stored on a top-level department: querying under it yields the first level of every
// tree and the preset list.
const QString topLevelParent = QStringLiteral("无");
constexpr int codeLength = 5;

// The rows of a query, or none when it fails: one failing step of a tree build is passed over.
db::RecordSet rowsOrNone(const QString& sql, const QVariantList& params) {
    try {
        return db::query(sql, params);
    } catch (const db::DbError&) {
        // The failure is dropped here, so the tree build goes on with its next step instead of
        // stopping.
        return {};
    }
}

// The departments under a parent name, each once, in the order they were stored.
db::RecordSet departmentsUnder(const QString& parent) {
    // GROUP BY keeps each name and code pair once, and ORDER BY MIN(id) puts the pairs in the
    // order of their first stored row.
    return rowsOrNone(
        QStringLiteral("SELECT bmmc, bmbh FROM %1 WHERE sjbm = ? GROUP BY bmmc, bmbh ORDER BY MIN(id)")
            .arg(db::tables::departments),
        {parent});
}

// Staff of one department as leaf nodes with picture 4, each name and code pair once, all carrying
// the tag given by the caller.
QList<TreeNode> staffOf(const QString& department, const QString& tag) {
    const db::RecordSet rows = rowsOrNone(
        QStringLiteral("SELECT name, zgbh FROM %1 WHERE bmmc = ? GROUP BY name, zgbh ORDER BY MIN(id)")
            .arg(db::tables::staff),
        {department});
    QList<TreeNode> nodes;
    for (int i = 0; i < rows.recordCount(); ++i)
        nodes << TreeNode{
            nodeLabel(db::vbText(rows.valueAt(i, "name")), db::vbText(rows.valueAt(i, "zgbh"))), tag, 4, {}};
    return nodes;
}

// Both trees: top-level departments and their sub-departments, with or without staff.
TreeNode departmentsTree(const QString& rootLabel, const QString& topTag, bool withStaff) {
    TreeNode root{rootLabel, QStringLiteral("ROOT"), 1, {}};
    const db::RecordSet tops = departmentsUnder(topLevelParent);
    for (int i = 0; i < tops.recordCount(); ++i) {
        const QString topName = db::vbText(tops.valueAt(i, "bmmc"));
        TreeNode top{nodeLabel(topName, db::vbText(tops.valueAt(i, "bmbh"))), topTag, 3, {}};
        // Sub-departments are looked up by the top-level department's name, not its code, because
        // sjbm holds the parent's name.
        const db::RecordSet subs = departmentsUnder(topName);
        for (int j = 0; j < subs.recordCount(); ++j) {
            const QString subName = db::vbText(subs.valueAt(j, "bmmc"));
            TreeNode sub{
                nodeLabel(subName, db::vbText(subs.valueAt(j, "bmbh"))), QStringLiteral("bmmc"), 2, {}};
            if (withStaff)
                sub.children = staffOf(subName, QStringLiteral("name"));
            top.children << sub;
        }
        // A top-level department's own staff follow its sub-departments and carry "c_namef",
        // unlike the "name" of sub-department staff.
        if (withStaff)
            top.children << staffOf(topName, QStringLiteral("c_namef"));
        root.children << top;
    }
    return root;
}

} // namespace

QString nodeLabel(const QString& name, const QString& code) {
    return name + u'|' + code;
}

QString labelCode(const QString& label) {
    // Example: "仓库|B0001" gives "B0001".
    return label.right(codeLength);
}

bool isLabel(const QString& text) {
    // Only the length is tested: "B0001" alone (5) fails, while any six characters pass, with or
    // without a "|".
    return text.size() > codeLength;
}

QString labelName(const QString& label) {
    // Drops the code and the "|" before it: "仓库|B0001" has 8 characters, so it keeps the left 8 -
    // 5 - 1 = 2, "仓库".
    return label.left(label.size() - codeLength - 1);
}

TreeNode departmentTree() {
    return departmentsTree(QStringLiteral("部门结构"), QStringLiteral("sjbm"), false);
}

TreeNode staffTree() {
    return departmentsTree(QStringLiteral("部门图示"), QStringLiteral("bmmc"), true);
}

QStringList topDepartmentLabels() {
    const db::RecordSet tops = departmentsUnder(topLevelParent);
    QStringList labels;
    for (int i = 0; i < tops.recordCount(); ++i)
        labels << nodeLabel(db::vbText(tops.valueAt(i, "bmmc")), db::vbText(tops.valueAt(i, "bmbh")));
    return labels;
}

QStringList staffPosts() {
    // DISTINCT gives each post once, and rows with a NULL post are left out.
    return db::columnValues(
        QStringLiteral("SELECT DISTINCT zhwu FROM %1 WHERE zhwu IS NOT NULL").arg(db::tables::staff));
}

} // namespace masterdata
