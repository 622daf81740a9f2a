#include "app/report/previewdialog.h"

#include "app/report/pageset.h"
#include "app/report/painting.h"
#include "app/ui/prompter.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace report {
namespace {

// One page drawn on white paper at the chosen zoom.
class PageView : public QWidget {
public:
    explicit PageView(const PageSet& pages) : m_pages(pages) { setAttribute(Qt::WA_OpaquePaintEvent); }

    void show(int index, double zoom) {
        m_index = index;
        m_zoom = zoom;
        setFixedSize(paperSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_index < m_pages.pageCount())
            paintPage(painter, m_pages.page(m_index), scale());
    }

private:
    double scale() const { return logicalDpiX() * m_zoom / 1440.0; }
    QSize paperSize() const { return (QSizeF(m_pages.pageSize()) * scale()).toSize(); }

    const PageSet& m_pages;
    int m_index = 0;
    double m_zoom = 1.0;
};

class PreviewDialog : public QDialog {
public:
    PreviewDialog(QWidget* parent, const QString& caption, const PageSet& pages)
        : QDialog(parent), m_pages(pages), m_caption(caption), m_view(new PageView(pages)) {
        setWindowTitle(caption);
        setObjectName(QStringLiteral("PreviewDialog"));

        auto* tools = new QHBoxLayout;
        m_first = addButton(tools, QStringLiteral("首页"), [this] { go(0); });
        m_previous = addButton(tools, QStringLiteral("上一页"), [this] { go(m_index - 1); });
        m_next = addButton(tools, QStringLiteral("下一页"), [this] { go(m_index + 1); });
        m_last = addButton(tools, QStringLiteral("末页"), [this] { go(m_pages.pageCount() - 1); });
        m_pageText = new QLabel;
        tools->addWidget(m_pageText);
        m_zoom = new QComboBox;
        m_zoom->setAccessibleName(QStringLiteral("缩放"));
        for (int percent : {50, 75, 100, 125, 150, 200})
            m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
        m_zoom->setCurrentIndex(2);
        connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { go(m_index); });
        tools->addWidget(m_zoom);
        tools->addStretch();
        addButton(tools, QStringLiteral("打印"), [this] { print(); });
        addButton(tools, QStringLiteral("保存PDF"), [this] { savePdf(); });
        addButton(tools, QStringLiteral("关闭"), [this] { accept(); });

        auto* scroll = new QScrollArea;
        scroll->setWidget(m_view);
        scroll->setAlignment(Qt::AlignHCenter);
        scroll->setBackgroundRole(QPalette::Dark);

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(tools);
        layout->addWidget(scroll);

        const QRect available = screen()->availableGeometry();
        resize(available.width() * 3 / 4, available.height() * 9 / 10);
        go(0);
    }

private:
    template <typename Slot> QPushButton* addButton(QHBoxLayout* tools, const QString& text, Slot slot) {
        auto* button = new QPushButton(text);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        tools->addWidget(button);
        return button;
    }

    void go(int index) {
        const int last = qMax(0, m_pages.pageCount() - 1);
        m_index = qBound(0, index, last);
        m_view->show(m_index, m_zoom->currentData().toDouble());
        m_pageText->setText(QStringLiteral("第 %1 页 / 共 %2 页").arg(m_index + 1).arg(m_pages.pageCount()));
        m_first->setEnabled(m_index > 0);
        m_previous->setEnabled(m_index > 0);
        m_next->setEnabled(m_index < last);
        m_last->setEnabled(m_index < last);
    }

    void print() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(m_caption);
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (!printPages(printer, m_pages))
            ui::failure(this, QStringLiteral("无法打印：打印机不可用。"));
    }

    void savePdf() {
        const QString fileName = ui::prompter().saveFileName(
            this, QStringLiteral("保存为PDF"), m_caption + ".pdf", QStringLiteral("PDF 文件 (*.pdf)"));
        if (fileName.isEmpty())
            return;
        if (!writePdf(m_pages, fileName, m_caption))
            ui::failure(this, QStringLiteral("无法写入文件 %1").arg(fileName));
    }

    const PageSet& m_pages;
    QString m_caption;
    PageView* m_view;
    QPushButton* m_first;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_last;
    QLabel* m_pageText;
    QComboBox* m_zoom;
    int m_index = 0;
};

} // namespace

void showPreviewDialog(QWidget* parent, const QString& caption, const PageSet& pages) {
    PreviewDialog dialog(parent, caption, pages);
    dialog.exec();
}

} // namespace report
