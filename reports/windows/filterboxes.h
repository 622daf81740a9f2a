#pragma once

#include "reports/filters.h"

#include <QList>
#include <QObject>
#include <QStringList>

class QComboBox;
class QLabel;
class QWidget;

namespace reports {

// The filter lists of a statistics or movement window, Combo1_0 … with their captions Label1_0 …:
// editable lists whose text may be typed or picked. A pick is announced at once; typed text waits for
// the window's next query. The wheel picks only in the list that has the focus, and gives none.
class FilterBoxes : public QObject {
    Q_OBJECT
public:
    FilterBoxes(QWidget* parent, const QStringList& captions);

    QComboBox* box(int index) const { return m_boxes.at(index); }
    QLabel* label(int index) const { return m_labels.at(index); }
    int count() const { return int(m_boxes.size()); }

    // The texts as shown, by box index.
    QStringList texts() const;
    // Empties every text; the items stay.
    void clearTexts();
    // Fills the five value lists from the distinct values of table, each list replaced only when it has
    // values. A failure is reported once, and the lists that could be read are filled.
    void loadFrom(const QString& table);
    // After a pick in the name list: that name's sizes in table replace the size list and its text,
    // unless there are none. A failure is reported.
    void refillSizes(const QString& table);
    // Replaces a list's items and empties its text; no values leave the list as it is.
    void setItems(int index, const QStringList& values);

signals:
    void picked(int index);

private:
    QWidget* m_window;
    QList<QComboBox*> m_boxes;
    QList<QLabel*> m_labels;
};

} // namespace reports
