/*
 * Shows the document lines of one MovementKind in a read-only grid, with filter lists, a period
 * and buttons that list, print and sum them. The constructor builds the screen first, then loads:
 * the period is preset to the last 30 days, the value lists are filled, and every line is listed
 * without filters. The find, clear and list-pick actions all end in detail_load. It checks the
 * period, then refills the shared m_model from detailMovements with the filter texts. Printing
 * reruns detail_load and prints whatever m_model then holds. Summing replaces m_model's rows with
 * sums, sets the caption to the period title and prints them.
 */
#include "reports/windows/movementwindow.h"

#include "app/db/statements/dates.h"
#include "app/grid/recordsetmodel.h"
#include "app/shell/placement.h"
#include "app/ui/commandbutton.h"
#include "app/ui/failures.h"
#include "app/ui/prompter.h"
#include "reports/movementqueries.h"
#include "reports/windows/filterboxes.h"
#include "reports/windows/listprint.h"
#include "reports/windows/reportwidgets.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace reports {
namespace {

// A date editor with a popup calendar, named so the window's controls can be found by object name.
QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("MM-dd-yyyy")); // the form db::displayDate writes
    return picker;
}

// Shows a column of dates, which the list holds as year/month/day text for its prints, in the short form
// of the date pickers.
class ShortDateColumn : public QIdentityProxyModel {
public:
    // Only the display role of one column is rewritten; every other column and role passes through
    // from the source unchanged.
    ShortDateColumn(QAbstractItemModel* source, int column, QObject* parent)
        : QIdentityProxyModel(parent), m_column(column) {
        setSourceModel(source);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const QVariant value = QIdentityProxyModel::data(index, role);
        if (index.column() != m_column || role != Qt::DisplayRole)
            return value;
        // Text the parser rejects, such as an empty cell, yields an invalid date, so the cell
        // keeps its original text.
        const QDate date = db::parseDisplayDate(value.toString());
        return date.isValid() ? QVariant(db::displayDate(date)) : value;
    }

private:
    int m_column;
};

// Colours only the label's text red, through its palette; the background is left as it was.
QLabel* redLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

} // namespace

// buildScreen must run before load, because load sets m_start and m_end and fills m_filters. The
// model is parented to the window and is deleted with it.
MovementWindow::MovementWindow(const MovementKind& kind, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_model(new grid::RecordSetModel(kind.gridColumns(), this)) {
    widgets::setUpWindow(this, kind.windowName, kind.caption);
    buildScreen();
    load();
}

void MovementWindow::buildScreen() {
    resize(1000, 640);
    m_caption = widgets::gridCaption(this, m_kind.loadCaption);
    // The grid shows the proxy, not m_model. The proxy keeps the source's column numbers, so
    // showDateAndNumber can count columns on m_model and hide them in the grid.
    m_grid = widgets::resultGrid(
        this,
        new ShortDateColumn(m_model, kinds::columnOf(m_model->columns(), QStringLiteral("djrq")), this));

    QGroupBox* frame = widgets::filterFrame(this);
    m_filters = new FilterBoxes(frame, m_kind.filterCaptions());
    m_start = datePicker(frame, "DTPicker1");
    m_end = datePicker(frame, "DTPicker2");
    auto* startLabel = redLabel(frame, "Label1_5", m_kind.periodCaption());
    startLabel->setBuddy(m_start);
    auto* endLabel = redLabel(frame, "Label1_6", QStringLiteral("至"));
    endLabel->setBuddy(m_end);
    auto* clear = ui::commandButton(frame, QStringLiteral("Command1"), QStringLiteral("清除条件"));

    auto* boxes = new QGridLayout(frame);
    // Filter column c takes grid columns 2c (label) and 2c+1 (list). Size at column 2 therefore
    // uses grid columns 4 and 5, under the period row, and the clear button sits in column 6.
    const auto put = [&](int index, int row, int column) {
        widgets::placeFilter(boxes, m_filters, index, row, column);
    };
    put(Warehouse, 0, 0);
    put(Category, 0, 1);
    auto* period = new QHBoxLayout;
    period->addWidget(startLabel);
    period->addWidget(m_start, 1);
    period->addWidget(endLabel);
    period->addWidget(m_end, 1);
    // The period row spans grid columns 4 to 6 of row 0, to the right of Warehouse (0–1) and
    // Category (2–3).
    boxes->addLayout(period, 0, 4, 1, 3);
    put(Material, 1, 0);
    put(Name, 1, 1);
    put(Size, 1, 2);
    boxes->addWidget(clear, 1, 6);

    auto* find = ui::commandButton(this, QStringLiteral("CMD_FinD"), QStringLiteral("按条件查询"));
    auto* print = ui::commandButton(this, QStringLiteral("Cmd_Prt"), QStringLiteral("按条件打印"));
    auto* summary = ui::commandButton(this, QStringLiteral("CMD_HzTj"), QStringLiteral("汇总统计表"));
    auto* exit = ui::commandButton(this, QStringLiteral("Cmd_Exit"), QStringLiteral("关闭窗口"));
    QHBoxLayout* bottom = widgets::bottomRow(this);
    for (QPushButton* b : {find, print, summary, exit})
        bottom->addWidget(b);
    widgets::stack(this, m_caption, m_grid, frame, bottom);

    connect(find, &QPushButton::clicked, this, &MovementWindow::detail_load);
    connect(clear, &QPushButton::clicked, this, &MovementWindow::clearFilters);
    connect(print, &QPushButton::clicked, this, &MovementWindow::printDetail);
    connect(summary, &QPushButton::clicked, this, &MovementWindow::summarise);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_filters, &FilterBoxes::picked, this, &MovementWindow::pick);
}

// The first list holds every line of every date: the preset period applies from the first query on.
void MovementWindow::load() {
    shell::place(this);
    // Today comes from the prompter's clock, not the system's. If today is day N, the start picker
    // shows day N−30 and the end picker shows day N.
    const QDate today = ui::prompter().now().date();
    m_start->setDate(today.addDays(-30));
    m_end->setDate(today);
    // The lists are filled before the first query, so a failed list query is reported before the
    // grid is filled.
    combo_load();
    ui::guarded(this, [this] { m_model->setRecordSet(listMovements(m_kind)); });
}

void MovementWindow::combo_load() {
    m_filters->loadFrom(m_kind.document->linesTable);
}

// Read from the pickers at each call, so every caller sees what is set at that moment.
Period MovementWindow::period() const {
    return {m_start->date(), m_end->date()};
}

// Hides or shows the grid's first and last columns together.
void MovementWindow::showDateAndNumber(bool shown) {
    m_grid->setColumnHidden(0, !shown);
    m_grid->setColumnHidden(m_model->columnCount() - 1, !shown);
}

// The columns are shown and the caption is changed even when the period is then refused; a refused
// period leaves the previous rows in the grid.
bool MovementWindow::detail_load() {
    showDateAndNumber(true);
    m_caption->setText(m_kind.detailCaption);
    if (!period().isValid()) {
        ui::stop(this, periodRefusal());
        return false;
    }
    return ui::guarded(
        this, [this] { m_model->setRecordSet(detailMovements(m_kind, m_filters->texts(), period())); });
}

// Only a pick in the Name list refills the size list, and it does so before the query runs.
void MovementWindow::pick(int index) {
    if (index == Name)
        m_filters->refillSizes(m_kind.document->linesTable);
    detail_load();
}

void MovementWindow::clearFilters() {
    m_filters->clearTexts();
    detail_load();
}

// The print lists what it prints first: a refused period or a failed query prints nothing.
void MovementWindow::printDetail() {
    // A false result means nothing new was listed, so the grid's old rows are not printed.
    if (!detail_load())
        return;
    ui::guarded(
        this, [this] { printMovements(this, m_kind, MovementList::Detail, period(), m_model->recordSet()); });
}

// Summing and printing are one action: the sums are listed under the period title and shown at once.
void MovementWindow::summarise() {
    // The columns are hidden even when the period is refused below.
    showDateAndNumber(false);
    // The period is read once, so the title, the query and the print all use the same dates.
    const Period chosen = period();
    if (!chosen.isValid()) {
        ui::stop(this, periodRefusal());
        return;
    }
    m_caption->setText(chosen.title(m_kind.summary.titleTail));
    const bool listed = ui::guarded(
        this, [&] { m_model->setRecordSet(summariseMovements(m_kind, m_filters->texts(), chosen)); });
    // The sums are printed only when the query succeeded; otherwise ui::guarded has already
    // reported the failure.
    if (listed) {
        ui::guarded(
            this, [&] { printMovements(this, m_kind, MovementList::Summary, chosen, m_model->recordSet()); });
    }
}

} // namespace reports
