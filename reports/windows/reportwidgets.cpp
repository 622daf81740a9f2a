/*
 * Builds the controls shared by the report windows. Each control gets a fixed object name and a
 * parent, so the control is owned by the window and found by name. stack arranges the parts top to
 * bottom, and placeFilter puts labels and lists into column pairs of a grid layout.
 */
#include "reports/windows/reportwidgets.h"

#include "reports/windows/filterboxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace reports::widgets {

void setUpWindow(QWidget* window, const QString& name, const QString& caption) {
    window->setObjectName(name);
    window->setWindowTitle(caption);
    // Each close deletes the window, so a pointer kept to it becomes dangling after the close.
    window->setAttribute(Qt::WA_DeleteOnClose);
}

QTableView* resultGrid(QWidget* parent, QAbstractItemModel* model) {
    auto* view = new QTableView(parent);
    view->setObjectName(QStringLiteral("TDBGrid1"));
    view->setAccessibleName(QStringLiteral("TDBGrid1"));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    // Rows of one height: a list of tens of thousands of rows opens without measuring each.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row gets the font height plus 6 pixels.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    return view;
}

QLabel* gridCaption(QWidget* parent, const QString& text) {
    auto* caption = new QLabel(text, parent);
    caption->setObjectName(QStringLiteral("TDBGrid1_Caption"));
    caption->setAlignment(Qt::AlignCenter);
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    return caption;
}

QGroupBox* filterFrame(QWidget* parent) {
    auto* frame = new QGroupBox(parent);
    frame->setObjectName(QStringLiteral("Frame1"));
    return frame;
}

void placeFilter(QGridLayout* boxes, const FilterBoxes* filters, int index, int row, int column) {
    // Column c uses grid columns 2c and 2c+1; for example, column 2 puts the label in column 4 and
    // the list in column 5, and only column 5 stretches.
    boxes->addWidget(filters->label(index), row, column * 2);
    boxes->addWidget(filters->box(index), row, column * 2 + 1);
    boxes->setColumnStretch(column * 2 + 1, 1);
}

QHBoxLayout* bottomRow(QWidget* parent) {
    auto* upper = new QLabel(QStringLiteral("注意：以上框内各项，为查询或打印条件。"), parent);
    upper->setObjectName(QStringLiteral("Label3"));
    auto* lower =
        new QLabel(QStringLiteral("      请选择好查询或打印条件，空值默认为不选择该条件。"), parent);
    lower->setObjectName(QStringLiteral("Label2"));
    auto* hintLines = new QVBoxLayout;
    for (QLabel* hint : {upper, lower}) {
        QPalette palette = hint->palette();
        // The hints take the palette's highlight colour, so they follow the current style.
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
        hint->setPalette(palette);
        hintLines->addWidget(hint);
    }
    auto* row = new QHBoxLayout;
    row->addLayout(hintLines);
    // The stretch comes after the hints, so buttons added by the caller are pushed to the right
    // end.
    row->addStretch(1);
    return row;
}

void stack(QWidget* window, QLabel* caption, QTableView* grid, QWidget* frame, QLayout* bottom) {
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(caption);
    // Only the grid has a stretch factor, so it takes all spare height.
    layout->addWidget(grid, 1);
    layout->addWidget(frame);
    layout->addLayout(bottom);
}

} // namespace reports::widgets
