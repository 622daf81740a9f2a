/*
 * Shows a PageSet in a modal dialog, one page at a time. A PageView inside a scroll area paints
 * the current page with paintPage at the chosen zoom. The tool row's buttons, shortcuts and zoom
 * list all go through showPage, which clamps the index, resizes the view, updates the page label
 * and enables the buttons. Printing and PDF saving hand the same pages to printPages and writePdf.
 * The dialog and its view hold references to the PageSet, so it must outlive the dialog.
 */
#include "app/report/previewdialog.h"

#include "app/report/pageset.h"
#include "app/report/painting.h"
#include "app/ui/prompter.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace report {

// One page drawn on white paper at the chosen zoom.
class PageView : public QWidget {
public:
    // paintEvent fills its whole rectangle white, so Qt need not erase the background first.
    explicit PageView(const PageSet& pages) : m_pages(pages) { setAttribute(Qt::WA_OpaquePaintEvent); }

    // Pixels of the paper's width at 100%.
    double paperWidth() const { return m_pages.pageSize().width() * logicalDpiX() / 1440.0; }

    void show(int index, double zoom) {
        m_index = index;
        m_zoom = zoom;
        // The widget is the paper at this scale: 14400 twips wide at 96 dpi and zoom 1 gives 960
        // pixels.
        setFixedSize((QSizeF(m_pages.pageSize()) * scale()).toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // An empty PageSet leaves index 0 out of range, so only blank paper is drawn.
        if (m_index < m_pages.pageCount())
            paintPage(painter, m_pages.page(m_index), scale());
    }

private:
    double scale() const { return logicalDpiX() * m_zoom / 1440.0; }

    const PageSet& m_pages;
    int m_index = 0;
    double m_zoom = 1.0;
};

namespace {

// The zoom list's item that fits the paper's width into the window.
constexpr double fitWidth = 0;

// Auto-default is off so that Enter does not press whichever tool button has the focus; the dialog
// is the connection's context, so the slot goes with it.
template <typename Slot>
QPushButton* addButton(QDialog* dialog, QHBoxLayout* tools, const QString& text, Slot slot) {
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, dialog, slot);
    tools->addWidget(button);
    return button;
}

} // namespace

PreviewDialog::PreviewDialog(QWidget* parent, const QString& caption, const PageSet& pages)
    : QDialog(parent), m_pages(pages), m_caption(caption), m_view(new PageView(pages)) {
    setWindowTitle(caption);
    setObjectName(QStringLiteral("PreviewDialog"));

    auto* tools = new QHBoxLayout;
    // These ask for indexes that may lie outside the pages, such as -1 on the first page; showPage
    // clamps them.
    m_first = addButton(this, tools, QStringLiteral("首页"), [this] { showPage(0); });
    m_previous = addButton(this, tools, QStringLiteral("上一页"), [this] { showPage(m_index - 1); });
    m_next = addButton(this, tools, QStringLiteral("下一页"), [this] { showPage(m_index + 1); });
    m_last = addButton(this, tools, QStringLiteral("末页"), [this] { showPage(m_pages.pageCount() - 1); });
    m_pageText = new QLabel;
    m_pageText->setObjectName(QStringLiteral("pageText"));
    tools->addWidget(m_pageText);
    m_zoom = new QComboBox;
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_zoom->setAccessibleName(QStringLiteral("缩放"));
    // The fit-width entry carries 0, a value that no percentage entry uses.
    m_zoom->addItem(QStringLiteral("适合宽度"), fitWidth);
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    m_zoom->setCurrentIndex(m_zoom->findData(1.0));
    // A zoom change re-shows the same page, which is not a turn, so the scroll position is kept.
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { showPage(m_index); });
    tools->addWidget(m_zoom);
    tools->addStretch();
    addButton(this, tools, QStringLiteral("打印"), [this] {
        print();
    })->setObjectName(QStringLiteral("print"));
    addButton(this, tools, QStringLiteral("保存PDF"), [this] {
        savePdf();
    })->setObjectName(QStringLiteral("savePdf"));
    addButton(this, tools, QStringLiteral("关闭"), [this] { accept(); });

    // The keys turn pages whichever control has the focus, the scrolled page included.
    connect(new QShortcut(QKeySequence(Qt::Key_PageUp), this), &QShortcut::activated, this,
            [this] { showPage(m_index - 1); });
    connect(new QShortcut(QKeySequence(Qt::Key_PageDown), this), &QShortcut::activated, this,
            [this] { showPage(m_index + 1); });

    m_scroll = new QScrollArea;
    // The scroll area takes ownership of the view.
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_scroll);

    const QRect available = screen()->availableGeometry();
    // The dialog opens at three quarters of the screen's available width and nine tenths of its
    // height.
    resize(available.width() * 3 / 4, available.height() * 9 / 10);
    // This must come last: showPage uses the scroll area, the page label, the zoom list and every
    // button.
    showPage(0);
}

void PreviewDialog::showPage(int index) {
    // last is 0 for an empty set, so qBound keeps its minimum no larger than its maximum.
    const int last = qMax(0, m_pages.pageCount() - 1);
    const int shown = qBound(0, index, last);
    // Only a real turn resets the scroll bar to the top; a zoom change or resize keeps the
    // position.
    const bool turned = shown != m_index;
    m_index = shown;
    m_view->show(m_index, zoom());
    if (turned)
        m_scroll->verticalScrollBar()->setValue(0);
    // Index 2 of 5 pages reads "第 3 页 / 共 5 页".
    m_pageText->setText(QStringLiteral("第 %1 页 / 共 %2 页").arg(m_index + 1).arg(m_pages.pageCount()));
    m_first->setEnabled(m_index > 0);
    m_previous->setEnabled(m_index > 0);
    m_next->setEnabled(m_index < last);
    m_last->setEnabled(m_index < last);
}

void PreviewDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only fit width depends on the window's size, so other zooms need no redraw here.
    if (m_zoom->currentData().toDouble() == fitWidth)
        showPage(m_index);
}

double PreviewDialog::zoom() const {
    const double chosen = m_zoom->currentData().toDouble();
    if (chosen != fitWidth)
        return chosen;
    // Room is kept for the vertical scroll bar, which a page at full width always needs.
    const int room = m_scroll->contentsRect().width() - m_scroll->verticalScrollBar()->sizeHint().width() - 4;
    // With 800 pixels of room and paper 960 pixels wide the zoom is about 0.83; the 0.1 floor
    // keeps a narrow or not yet laid out window from giving zero or a negative scale.
    return qMax(0.1, room / m_view->paperWidth());
}

void PreviewDialog::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_caption);
    QPrintDialog dialog(&printer, this);
    // Only pages that exist can be chosen.
    dialog.setMinMax(1, qMax(1, m_pages.pageCount()));
    // A cancelled dialog prints nothing and shows no message.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printPages(printer, m_pages))
        ui::failure(this, QStringLiteral("无法打印：打印机不可用。"));
}

void PreviewDialog::savePdf() {
    // The file is proposed in the user's documents folder under the preview's caption.
    const QString proposal = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                 .filePath(m_caption + QStringLiteral(".pdf"));
    QString fileName = ui::prompter().saveFileName(this, QStringLiteral("保存为PDF"), proposal,
                                                   QStringLiteral("PDF 文件 (*.pdf)"));
    if (fileName.isEmpty())
        return;
    // A name without a suffix gets ".pdf": "stock" becomes "stock.pdf".
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".pdf");
    if (!writePdf(m_pages, fileName, m_caption))
        ui::failure(this, QStringLiteral("无法写入文件 %1").arg(fileName));
}

void showPreviewDialog(QWidget* parent, const QString& caption, const PageSet& pages) {
    // The dialog lives on the stack and exec blocks until it closes, so the pages need only
    // outlive this call.
    PreviewDialog dialog(parent, caption, pages);
    dialog.exec();
}

} // namespace report
