#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace report {

class PageSet;
class PageView;

// The print preview: one page at a time with page turning (buttons, PgUp and PgDn) and zoom, printing
// through the print dialog and saving as PDF. Turning a page shows its top.
class PreviewDialog : public QDialog {
public:
    PreviewDialog(QWidget* parent, const QString& caption, const PageSet& pages);

    // Index of the page shown, from 0.
    int currentPage() const { return m_index; }
    void showPage(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double zoom() const;
    void print();
    void savePdf();

    const PageSet& m_pages;
    QString m_caption;
    PageView* m_view;
    QScrollArea* m_scroll;
    QPushButton* m_first;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_last;
    QLabel* m_pageText;
    QComboBox* m_zoom;
    int m_index = 0;
};

// Shows the preview modally; returns when the operator closes it.
void showPreviewDialog(QWidget* parent, const QString& caption, const PageSet& pages);

} // namespace report
