/*
 * Shows a picture painted in code in a frameless top-level window sized from a fixed design size
 * in twips and centred on the primary screen. ResizeInit keeps the form's size and stores each
 * child control's geometry as text in a "tag" property. Each resize then runs ResizeForm, which
 * scales those stored geometries by how the current size compares with the kept one. Until
 * ResizeInit has run, the kept size is zero and ResizeForm does nothing. A mouse release on the
 * picture closes the window.
 */
#include "app/shell/splashwindow.h"

#include "app/db/statements/vbtext.h"
#include "app/ui/twips.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace shell {
namespace {

// The form's design size in twips; ui::toPixels turns it into the pixel size the constructor
// applies.
constexpr int designWidthTwips = 7410;
constexpr int designHeightTwips = 4500;
// The dynamic property under which ResizeInit keeps each control's geometry and from which
// ResizeForm reads it.
const char* const tagProperty = "tag";

// The splash image, drawn rather than loaded.
class SplashPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Every size follows the widget's height, so the picture scales with the window; for a height
    // of 300 the title is 37 px and the subtitle 18 px, with floors of 12 and 10 for tiny windows.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, QColor(24, 62, 120));
        sky.setColorAt(1, QColor(110, 160, 210));
        painter.fillRect(rect(), sky);

        painter.setPen(Qt::white);
        QFont title = font();
        title.setPixelSize(qMax(12, height() / 8));
        title.setBold(true);
        painter.setFont(title);
        painter.drawText(QRect(0, height() / 5, width(), height() / 4), Qt::AlignCenter,
                         QStringLiteral("Tavro 仓库管理系统"));

        QFont subtitle = font();
        subtitle.setPixelSize(qMax(10, height() / 16));
        painter.setFont(subtitle);
        painter.drawText(QRect(0, height() / 2, width(), height() / 8), Qt::AlignCenter,
                         QStringLiteral("VER2004+"));

        painter.setPen(QPen(QColor(255, 255, 255, 160), 2));
        painter.drawLine(width() / 6, height() * 2 / 3, width() * 5 / 6, height() * 2 / 3);
    }
};

// The shortest text that reads back as the same value, so a tag written for 1440.0 holds "1440"
// and ResizeForm parses back exactly what was kept.
QString number(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// ResizeInit comes last so it keeps the final design size and the picture's geometry set just
// before it.
SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    m_picture = new SplashPicture(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setAccessibleName(QStringLiteral("Picture1"));
    m_picture->installEventFilter(this);
    const QSize design(ui::toPixels(designWidthTwips), ui::toPixels(designHeightTwips));
    m_picture->setGeometry(QRect(QPoint(0, 0), design));
    resize(design);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ResizeInit(this);
}

QString SplashWindow::tagOf(const QWidget* control) {
    return control->property(tagProperty).toString();
}

void SplashWindow::ResizeInit(QWidget* form) {
    // Kept in whole twips; ResizeForm divides by these, so zero here means no scaling at all.
    m_keptWidth = int(std::lround(ui::toTwips(form->width())));
    m_keptHeight = int(std::lround(ui::toTwips(form->height())));
    // findChildren is recursive, so nested controls get tags too, each holding its geometry
    // relative to its own parent.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (control->isWindow())
            continue;
        const QRect g = control->geometry();
        control->setProperty(
            tagProperty, number(ui::toTwips(g.left())) + u' ' + number(ui::toTwips(g.top())) + u' ' +
                             number(ui::toTwips(g.width())) + u' ' + number(ui::toTwips(g.height())) + u' ');
    }
}

void SplashWindow::ResizeForm(QWidget* form) {
    // A form measured at zero size gives no proportion to keep.
    if (m_keptWidth == 0 || m_keptHeight == 0)
        return;
    // Example: a kept width of 7410 twips and a current width of 14820 twips give ratioX 2, and a
    // tag "120 60 600 300 " then places the control at left 240, top 60·ratioY.
    const double ratioX = ui::toTwips(form->width()) / m_keptWidth;
    const double ratioY = ui::toTwips(form->height()) / m_keptHeight;
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (control->isWindow())
            continue;
        const QString tag = tagOf(control);
        double values[4] = {0, 0, 0, 0};
        qsizetype start = 0;
        for (double& value : values) {
            // A number counts only when a blank ends it; a control with an empty or short tag
            // keeps zeros for the missing values, so one without a tag gets geometry 0, 0, 0, 0.
            const qsizetype blank = tag.indexOf(u' ', start);
            if (blank < 0)
                break;
            value = db::vbVal(tag.mid(start, blank - start));
            start = blank + 1;
        }
        control->setGeometry(ui::toPixels(values[0] * ratioX), ui::toPixels(values[1] * ratioY),
                             ui::toPixels(values[2] * ratioX), ui::toPixels(values[3] * ratioY));
    }
}

// The base handler runs first, then every control is rescaled to the new size.
void SplashWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ResizeForm(this);
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease)
        close();
    // The event is still passed on, so the picture receives the release as well.
    return QWidget::eventFilter(watched, event);
}

} // namespace shell
