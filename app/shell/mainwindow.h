#pragma once

#include "app/bands/activebar.h"
#include "app/shell/placement.h"

#include <QMainWindow>

class QTimer;

namespace shell {

class WindowRegistry;

// frmmain: fills the screen and carries all navigation. Its tools open the function windows of the
// registry; the work area below the toolbar and right of the side bar is where those windows go.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(WindowRegistry& registry, QWidget* parent = nullptr);

    bands::ActiveBar& bands() { return *m_bands; }
    // The work area (Picture1) in twips, as last laid out.
    TwipRect workArea() const { return m_workArea; }
    double toolbarHeight() const;

    // What a click on the named tool does; a name that is no tool, or a tool switched off, does nothing.
    void toolClick(const QString& name);
    // Ends the process at once, after every open window has dropped the edit it was in; stays up when
    // one of them could not.
    void endProcess();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void layOut();
    void tick();

    WindowRegistry& m_registry;
    bands::ActiveBar* m_bands;
    QWidget* m_picture;
    QTimer* m_timer;
    TwipRect m_workArea;
};

} // namespace shell
