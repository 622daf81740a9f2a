#include "app/grid/listfill.h"

#include "app/db/dberror.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace grid {

void keepTypedText(QComboBox* box) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
}

void showText(QComboBox* box, const QString& text) {
    if (const int entry = box->findText(text, Qt::MatchFixedString); entry >= 0)
        box->setCurrentIndex(entry);
    box->setEditText(text);
}

void refillList(QComboBox* box, const std::function<QStringList()>& read) {
    try {
        const QStringList values = read();
        if (values.isEmpty())
            return;
        const QSignalBlocker blocker(box); // the shown text stays; refilling is no edit
        const QString shown = box->currentText();
        box->clear();
        box->addItems(values);
        showText(box, shown);
    } catch (const db::DbError&) {
    }
}

} // namespace grid
