#pragma once

#include <QWidget>

namespace shell {

// frmSplash: the product's picture, shown while the program starts and again as the version window.
// A click on the picture closes it.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    // Keeps the form's inner size and, in each control's tag, the control's left, top, width and height
    // (twips, each followed by a blank).
    void ResizeInit(QWidget* form);
    // Moves every control in proportion to how the form's inner size compares with the kept one.
    void ResizeForm(QWidget* form);

    static QString tagOf(const QWidget* control);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_picture;
    int m_keptWidth = 0;
    int m_keptHeight = 0;
};

} // namespace shell
