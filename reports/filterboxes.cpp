/*
 * Builds one editable combo box and its buddy label per caption on the parent widget, and emits
 * picked with the box's index when one is chosen. The window fills the lists by box index, reads
 * every box's text for its query, clears them, or swaps in the sizes of one name.
 */
#include "reports/filterboxes.h"

#include <QComboBox>
#include <QLabel>

namespace reports {

FilterBoxes::FilterBoxes(QWidget* parent, const QStringList& captions) : QObject(parent) {
    for (int i = 0; i < captions.size(); ++i) {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        box->setEditable(true);
        // Typed text never joins the list, so the list keeps holding only the loaded values.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumContentsLength(8);
        auto* label = new QLabel(captions.at(i), parent);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setBuddy(box);
        connect(box, &QComboBox::activated, this, [this, i] { emit picked(i); });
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

void FilterBoxes::fill(const FilterLists& lists) {
    for (int i = 0; i < lists.values.size() && i < m_boxes.size(); ++i)
        setEntries(i, lists.values.at(i));
}

void FilterBoxes::replaceSizes(const QStringList& sizes) {
    setEntries(Size, sizes);
}

void FilterBoxes::setEntries(int index, const QStringList& values) {
    // An empty list, such as one that could not be read, leaves the box's former entries and text
    // untouched.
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
