#include "app/grid/listfill.h"

#include "app/db/dberror.h"
#include "app/db/sql.h"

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

void refillList(QComboBox* box, const QString& sql, const QVariantList& params) {
    try {
        const db::RecordSet rows = db::query(sql, params);
        if (rows.isEmpty())
            return;
        const QSignalBlocker blocker(box); // the shown text stays; refilling is no edit
        const QString shown = box->currentText();
        box->clear();
        for (int i = 0; i < rows.recordCount(); ++i) {
            if (!rows.row(i).first().isNull())
                box->addItem(rows.row(i).first().toString());
        }
        showText(box, shown);
    } catch (const db::DbError&) {
    }
}

} // namespace grid
