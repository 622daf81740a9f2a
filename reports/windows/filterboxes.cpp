/*
 * Builds one editable combo box and one buddy label per caption, kept in caption order so that an
 * index names the same list everywhere. The lists are filled from a table's distinct values, or
 * from a chosen name's sizes.
 */
#include "reports/windows/filterboxes.h"

#include "app/grid/listfill.h"
#include "app/ui/failures.h"
#include "app/ui/prompter.h"

#include <QComboBox>
#include <QLabel>

namespace reports {

FilterBoxes::FilterBoxes(QWidget* parent, const QStringList& captions)
    : QObject(parent), m_window(parent->window()) {
    for (int i = 0; i < captions.size(); ++i) {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        grid::keepTypedText(box); // what the operator types is the filter
        box->setMinimumContentsLength(8);
        grid::pickByWheelOnlyInFocus(box);
        auto* label = new QLabel(captions.at(i), parent);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setBuddy(box);
        // i is captured by value, so each box announces its own index.
        grid::onPick(box, this, [this, i](int) { emit picked(i); });
        m_boxes << box;
        m_labels << label;
    }
}

QStringList FilterBoxes::texts() const {
    QStringList texts;
    for (const QComboBox* box : m_boxes)
        texts << box->currentText();
    return texts;
}

void FilterBoxes::clearTexts() {
    for (QComboBox* box : m_boxes)
        box->setEditText(QString());
}

void FilterBoxes::loadFrom(const QString& table) {
    const FilterLists lists = loadFilterLists(table);
    // Stops at the shorter of the lists read and the boxes made, so neither count can overrun the
    // other.
    for (int i = 0; i < lists.values.size() && i < m_boxes.size(); ++i)
        setItems(i, lists.values.at(i));
    if (!lists.failure.isEmpty())
        ui::failure(m_window, lists.failure);
}

void FilterBoxes::refillSizes(const QString& table) {
    // The sizes depend on the name list's text at call time. An empty result leaves the size list
    // and its text as they were.
    ui::guarded(m_window, [&] { setItems(Size, sizesOfName(table, m_boxes.at(Name)->currentText())); });
}

void FilterBoxes::setItems(int index, const QStringList& values) {
    if (values.isEmpty())
        return;
    QComboBox* box = m_boxes.at(index);
    box->clear();
    box->addItems(values);
    // Filling the list chooses nothing: the text stays empty until the operator picks or types.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

} // namespace reports
