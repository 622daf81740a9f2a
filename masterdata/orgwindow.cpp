/*
 * Shared base of the organisation windows: a tree whose clicks go to the window's nodeClicked,
 * beside a run of input boxes named Text_0 onwards. After a confirm or a delete it refreshes the
 * records, then rebuilds the tree and the preset list from the tables, so all three show the
 * change.
 */
#include "masterdata/orgwindow.h"

#include "app/db/datacontrol.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace masterdata {

OrgWindow::OrgWindow(const QString& name, const QString& caption, const shell::RecordDesign& design,
                     int boxCount, QWidget* parent)
    : RecordWindow(name, caption, design, parent), m_tree(new QTreeWidget(this)) {
    m_tree->setObjectName("TreeView1");
    m_tree->setAccessibleName("TreeView1");
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumWidth(220);
    addBrowseOnly(m_tree);
    connect(m_tree, &QTreeWidget::itemClicked, this, &OrgWindow::nodeClicked);
    // Box 0 takes the focus after a confirm and after a cancel, so boxCount must be at least one.
    for (int i = 0; i < boxCount; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text_%1").arg(i));
        addInput(box);
        m_text << box;
    }
}

void OrgWindow::afterConfirm() {
    m_text[0]->setFocus();
    // The refresh runs before the rebuilds, so records, tree and list all show the stored row.
    records()->refresh();
    tree_load();
    combo_load();
}

void OrgWindow::afterCancel() {
    m_text[0]->setFocus();
    RecordWindow::afterCancel();
}

void OrgWindow::afterDelete() {
    records()->refresh();
    // With no rows left there is nothing to move to.
    if (records()->recordCount() > 0)
        records()->moveLast();
    tree_load();
    combo_load();
}

} // namespace masterdata
