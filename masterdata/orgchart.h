#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace masterdata {

// One node of the department or staff tree: its label, the tag that says what a click on it does, and
// its picture (1 root, 2 sub-department, 3 top-level department, 4 staff member).
struct TreeNode {
    QString label;
    QString tag;
    int picture = 1;
    QList<TreeNode> children;
};

// "name|code", the label of a department or staff node and of a preset parent.
QString nodeLabel(const QString& name, const QString& code);
// The code at the end of a label: its last five characters.
QString labelCode(const QString& label);
// Whether a text is long enough to be a label: a name, "|" and a five-character code.
bool isLabel(const QString& text);
// The name of a label: what stands before "|" and the code.
QString labelName(const QString& label);

// The departments in two levels under the root "部门结构": top-level departments (parent "无") tagged
// "sjbm", their sub-departments tagged "bmmc". Departments of neither kind are left out. A query that
// fails leaves its branch empty.
TreeNode departmentTree();
// The departments with their staff under the root "部门图示": under a top-level department first its
// sub-departments, each with its own staff ("name"), then its own staff ("c_namef"); departments are
// tagged "bmmc". A query that fails leaves its branch empty.
TreeNode staffTree();

// The top-level departments as labels, each once, in the order they were stored: the preset parents of
// the departments window. A query that fails gives none.
QStringList topDepartmentLabels();
// The posts the staff hold, each once: the preset posts of the staff window.
QStringList staffPosts();

} // namespace masterdata
