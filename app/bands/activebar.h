#pragma once

#include "app/bands/band.h"

#include <QObject>

class QMainWindow;
class QLabel;

namespace bands {

// The main window's menu bar, pop-ups, toolbar, status bar and side bar as one set of named bands and
// tools, with one click event for all of them.
class ActiveBar : public QObject {
    Q_OBJECT
public:
    explicit ActiveBar(QObject* parent = nullptr);

    Band* addBand(const QString& name, BandKind kind, const QString& caption = {});
    // nullptr when there is no band of that name; child bands are reached through their band.
    Band* band(const QString& name) const;

    // Builds the widgets that show the bands on window; call once, after every band and tool is added.
    void attachTo(QMainWindow* window);

signals:
    // A click on a tool that is switched on.
    void toolClick(bands::Tool* tool);

private:
    void watch(Tool* tool);
    // The widgets that show each kind of band on window.
    QWidget* buildMenuBar(Band* band, QMainWindow* window);
    QWidget* buildToolbar(Band* band, QMainWindow* window);
    QWidget* buildStatusBar(Band* band, QMainWindow* window);
    QWidget* buildSideBar(Band* band, QMainWindow* window);
    static QLabel* labelFor(Tool* tool);

    QList<Band*> m_bands;
};

} // namespace bands
