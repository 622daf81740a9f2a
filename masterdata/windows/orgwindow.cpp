/*
 * The base of the department and staff windows. The constructor puts the department tree beside
 * the record controls and sends each node click to the subclass's nodeClicked. makeBox and arrange
 * build the boxes and the layout. After a confirm or a delete, the records are refreshed before
 * tree_load and combo_load rebuild the tree and the preset list.
 */
#include "masterdata/windows/orgwindow.h"

#include "app/db/statements/datacontrol.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masterdata {

OrgWindow::OrgWindow(const QString& name, const QString& caption, const shell::RecordDesign& design,
                     QWidget* parent)
    : RecordWindow(name, caption, design, parent), m_tree(new QTreeWidget(this)) {
    m_tree->setObjectName("TreeView1");
    m_tree->setAccessibleName("TreeView1");
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumWidth(220);
    // The tree is added as browse-only, so it is greyed while a record is added or edited.
    addBrowseOnly(m_tree);
    connect(m_tree, &QTreeWidget::itemClicked, this, &OrgWindow::nodeClicked);
}

QLineEdit* OrgWindow::makeBox(int index) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Text_%1").arg(index));
    addInput(box);
    // Only box 0 is remembered, and afterConfirm and afterCancel give it the focus, so a subclass
    // must make box 0 before either of them can run.
    if (index == 0)
        m_firstBox = box;
    return box;
}

void OrgWindow::arrange(QWidget* presetFrame, QLayout* boxes, QWidget* note) {
    auto* right = new QVBoxLayout;
    right->addWidget(presetFrame);
    right->addLayout(boxes);
    if (note)
        right->addWidget(note);
    right->addStretch(1);
    right->addWidget(buttonBar());
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addLayout(right, 1);
}

void OrgWindow::afterConfirm() {
    m_firstBox->setFocus();
    // The records are refreshed before the tree and the list are rebuilt, so the records already
    // hold the stored row when they are rebuilt.
    records()->refresh();
    tree_load();
    combo_load();
}

void OrgWindow::afterCancel() {
    m_firstBox->setFocus();
    RecordWindow::afterCancel();
}

void OrgWindow::afterDelete() {
    records()->refresh();
    // On an empty table no move is made.
    if (records()->recordCount() > 0)
        records()->moveLast();
    tree_load();
    combo_load();
}

} // namespace masterdata
