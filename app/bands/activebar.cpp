/*
 * Gathers named bands of tools and, in attachTo, turns each into Qt widgets on a main window. The
 * menu bar gets pop-up menus, and the toolbar, status bar and a docked tool-box side bar follow.
 * Before building, attachTo connects every tool of each added band and of its direct child bands.
 * A trigger then becomes one toolClick signal for enabled tools. Pop-up bands get no widget of
 * their own: the menu bar builds their menus through header tools that name them. Label tools show
 * as QLabels that keep following their action's caption and enabled state.
 */
#include "app/bands/activebar.h"

#include "app/ui/twips.h"

#include <QDockWidget>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace bands {
namespace {

// The side bar keeps the width it was designed with.
constexpr int sideBarTwips = 1800;

// The frame is made without a parent; the bar or layout it is added to takes it over.
QFrame* separatorLine(Qt::Orientation orientation, const QString& name) {
    auto* line = new QFrame;
    line->setObjectName(name);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

ActiveBar::ActiveBar(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("ActiveBar21"));
}

Band* ActiveBar::addBand(const QString& name, BandKind kind, const QString& caption) {
    auto* band = new Band(name, kind, caption, this);
    m_bands << band;
    return band;
}

Band* ActiveBar::band(const QString& name) const {
    for (Band* band : m_bands)
        if (band->name() == name)
            return band;
    return nullptr;
}

void ActiveBar::watch(Tool* tool) {
    // The tool is captured, so the single toolClick signal tells receivers which tool was hit.
    connect(tool, &QAction::triggered, this, [this, tool] {
        if (tool->isEnabled())
            emit toolClick(tool);
    });
}

QLabel* ActiveBar::labelFor(Tool* tool) {
    auto* label = new QLabel(tool->caption());
    label->setObjectName(tool->objectName());
    label->setEnabled(tool->isEnabled());
    // The connection is tied to the label, so it ends when the label is destroyed, and later
    // caption or enabled changes on the tool keep showing.
    connect(tool, &QAction::changed, label, [label, tool] {
        label->setText(tool->caption());
        label->setEnabled(tool->isEnabled());
    });
    return label;
}

void ActiveBar::attachTo(QMainWindow* window) {
    // Only one level of child bands is watched; a child band's own children would send no
    // toolClick.
    for (Band* band : m_bands) {
        for (Tool* tool : band->tools())
            watch(tool);
        for (Band* child : band->childBands())
            for (Tool* tool : child->tools())
                watch(tool);
    }
    for (Band* band : m_bands) {
        switch (band->kind()) {
        case BandKind::MenuBar:
            band->setView(buildMenuBar(band, window));
            break;
        case BandKind::Toolbar:
            band->setView(buildToolbar(band, window));
            break;
        case BandKind::StatusBar:
            band->setView(buildStatusBar(band, window));
            break;
        case BandKind::SideBar:
            band->setView(buildSideBar(band, window));
            break;
        case BandKind::Popup: // shown by the menu bar's header tools
        case BandKind::ChildBand:
            break;
        }
    }
}

QWidget* ActiveBar::buildMenuBar(Band* band, QMainWindow* window) {
    QMenuBar* bar = window->menuBar();
    bar->setObjectName(band->name());
    for (Tool* tool : band->tools()) {
        if (tool->kind() == ToolKind::PopupHeader) {
            // band() gives nullptr for an unknown name and popup is used at once, so each header's
            // popupBand must name a band added before attachTo.
            Band* popup = this->band(tool->popupBand());
            auto* menu = new QMenu(tool->caption(), window);
            menu->setObjectName(popup->name());
            // The menu shares the pop-up band's tool actions, so enabling or renaming a tool shows
            // in the menu as well.
            menu->addActions(QList<QAction*>(popup->tools().begin(), popup->tools().end()));
            popup->setView(menu);
            tool->setMenu(menu);
        }
        // A header tool carries its menu, so clicking it in the menu bar opens the pop-up.
        bar->addAction(tool);
    }
    return bar;
}

QWidget* ActiveBar::buildToolbar(Band* band, QMainWindow* window) {
    auto* bar = new QToolBar(band->caption(), window);
    bar->setObjectName(band->name());
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (Tool* tool : band->tools()) {
        if (tool->kind() == ToolKind::Label)
            bar->addWidget(labelFor(tool));
        else
            bar->addAction(tool);
    }
    window->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

QWidget* ActiveBar::buildStatusBar(Band* band, QMainWindow* window) {
    QStatusBar* bar = window->statusBar();
    bar->setObjectName(band->name());
    bar->setSizeGripEnabled(false);
    for (Tool* tool : band->tools()) {
        if (tool->kind() == ToolKind::Separator)
            bar->addWidget(separatorLine(Qt::Vertical, tool->objectName()));
        else
            bar->addWidget(labelFor(tool), tool == band->tools().constFirst() ? 1 : 0);
    }
    return bar;
}

QWidget* ActiveBar::buildSideBar(Band* band, QMainWindow* window) {
    auto* dock = new QDockWidget(band->caption(), window);
    dock->setObjectName(band->name());
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget replaces the dock's title bar, so the side bar shows no title.
    dock->setTitleBarWidget(new QWidget(dock));
    auto* box = new QToolBox(dock);
    // The width is fixed in pixels converted from the twips constant, so the side bar does not
    // widen with the window.
    box->setFixedWidth(ui::toPixels(sideBarTwips));
    for (Band* child : band->childBands()) {
        auto* page = new QWidget(box);
        page->setObjectName(child->name());
        auto* layout = new QVBoxLayout(page);
        for (Tool* tool : child->tools()) {
            if (tool->kind() == ToolKind::Separator) {
                layout->addWidget(separatorLine(Qt::Horizontal, tool->objectName()));
                continue;
            }
            auto* button = new QToolButton(page);
            button->setDefaultAction(tool);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            button->setMinimumHeight(32);
            layout->addWidget(button);
        }
        // The stretch under the buttons keeps them packed at the top of each page.
        layout->addStretch();
        // The child band's view is its page, so its height and width measure that page.
        child->setView(page);
        box->addItem(page, child->caption());
    }
    dock->setWidget(box);
    window->addDockWidget(Qt::LeftDockWidgetArea, dock);
    return dock;
}

} // namespace bands
