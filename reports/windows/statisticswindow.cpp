#include "reports/windows/statisticswindow.h"

#include "app/grid/recordsetmodel.h"
#include "app/shell/placement.h"
#include "app/ui/commandbutton.h"
#include "app/ui/failures.h"
#include "reports/windows/alarmoption.h"
#include "reports/windows/filterboxes.h"
#include "reports/windows/listprint.h"
#include "reports/windows/reportwidgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

namespace reports {

StatisticsWindow::StatisticsWindow(const StatisticsKind& kind, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_model(new grid::RecordSetModel(kind.columns(), this)) {
    widgets::setUpWindow(this, kind.windowName, kind.caption);
    buildScreen();
    load();
}

void StatisticsWindow::buildScreen() {
    resize(1000, 640);
    m_title = widgets::gridCaption(this, m_kind.title);
    m_grid = widgets::resultGrid(this, m_model);

    QGroupBox* frame = widgets::filterFrame(this);
    m_filters = new FilterBoxes(frame, m_kind.filterCaptions());
    auto* boxes = new QGridLayout(frame);
    // Warehouse, category and material in the first row; name, size (and goods type) in the second.
    const int places[6][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
    for (int i = 0; i < m_filters->count(); ++i)
        widgets::placeFilter(boxes, m_filters, i, places[i][0], places[i][1]);
    if (m_kind.goodsType())
        m_filters->setItems(GoodsType, goodsTypes());

    auto* clear = ui::commandButton(this, QStringLiteral("Command1"), QStringLiteral("清除条件"));
    auto* find = ui::commandButton(this, QStringLiteral("CMD_FinD"), QStringLiteral("按条件查询"));
    auto* print = ui::commandButton(this, QStringLiteral("Cmd_Prt"), QStringLiteral("按条件打印"));
    auto* exit = ui::commandButton(this, QStringLiteral("Cmd_Exit"), QStringLiteral("关闭窗口"));

    m_alarms = new QButtonGroup(this);
    if (m_kind.alarms) {
        auto* options = new QVBoxLayout;
        const char* names[4] = {"Opt1", "Opt2", "Opt3", "Opt4"};
        const QString captions[4] = {"低于下限", "高于上限", "符合限度", "默认全部"};
        for (int i = 0; i < 4; ++i) {
            auto* option = new AlarmOption(captions[i], frame);
            option->setObjectName(QString::fromLatin1(names[i]));
            m_alarms->addButton(option, i);
            options->addWidget(option);
        }
        boxes->addLayout(options, 0, 6, 2, 1);
    } else {
        // Without options the clear button stands at the right end of the filter frame.
        boxes->addWidget(clear, 1, 6);
    }

    QHBoxLayout* bottom = widgets::bottomRow(this);
    if (m_kind.alarms)
        bottom->addWidget(clear);
    for (QPushButton* b : {find, print, exit})
        bottom->addWidget(b);

    widgets::stack(this, m_title, m_grid, frame, bottom);

    connect(find, &QPushButton::clicked, this, &StatisticsWindow::filter_refresh);
    connect(clear, &QPushButton::clicked, this, &StatisticsWindow::clearFilters);
    connect(print, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { printStatistics(this, m_kind, m_model->recordSet()); }); });
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    // An option runs the query when it becomes the chosen one, however it is chosen (a click, a key, a
    // screen reader's toggle), and when the option already chosen is pressed again (a screen reader's
    // toggle included), so that what was typed since takes effect; the option it replaces runs nothing.
    connect(m_alarms, &QButtonGroup::idToggled, this, [this](int, bool chosen) {
        if (chosen)
            filter_refresh();
    });
    connect(m_alarms, &QButtonGroup::idPressed, this,
            [this](int id) { m_pressedChosen = m_alarms->button(id)->isChecked(); });
    connect(m_alarms, &QButtonGroup::idClicked, this, [this] {
        if (std::exchange(m_pressedChosen, false))
            filter_refresh();
    });
    connect(m_filters, &FilterBoxes::picked, this, &StatisticsWindow::pick);
}

// The upkeep and the list run once each: the marks and the purge as one transaction, then one read of
// the table. A failed upkeep is reported and the table is listed as it stands.
void StatisticsWindow::load() {
    shell::place(this);
    if (m_kind.alarms) {
        // The list below is the load's one read of the table: choosing the option queries nothing here.
        const QSignalBlocker quiet(m_alarms);
        m_alarms->button(int(Alarm::All))->setChecked(true);
    }
    combo_load();
    ui::guarded(this, [this] { maintainTotals(m_kind); });
    ui::guarded(this, [this] { m_model->setRecordSet(listTotals(m_kind)); });
}

void StatisticsWindow::combo_load() {
    m_filters->loadFrom(m_kind.table());
}

Alarm StatisticsWindow::alarm() const {
    const int checked = m_alarms->checkedId();
    return checked < 0 ? Alarm::All : Alarm(checked);
}

void StatisticsWindow::filter_refresh() {
    ui::guarded(this, [this] { m_model->setRecordSet(filterTotals(m_kind, m_filters->texts(), alarm())); });
}

void StatisticsWindow::pick(int index) {
    if (index == Name)
        m_filters->refillSizes(m_kind.table());
    filter_refresh();
}

void StatisticsWindow::clearFilters() {
    m_filters->clearTexts();
    filter_refresh();
}

} // namespace reports
