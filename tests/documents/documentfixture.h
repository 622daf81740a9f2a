#pragma once

#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
namespace documents {
class DocumentWindow;
}
namespace grid {
class BoundGrid;
}

// A database with a small product and raw-material catalogue, two warehouses and staff, an operator with
// every right, and the finished-product receipt window opened on 19 April 2004.
class DocumentFixture {
public:
    DocumentFixture();
    // The same rights on a database the fixture seeded before, in another process of the test.
    explicit DocumentFixture(const QString& seeded);
    ~DocumentFixture();

    documents::DocumentWindow* open(const QString& windowName = QStringLiteral("CK_cprk_Djb"));
    documents::DocumentWindow* window() const;

    QPushButton* button(const char* name) const;
    // The header boxes.
    QLineEdit* numberBox() const;
    QLineEdit* dateBox() const;
    QLineEdit* remarkBox() const;
    QComboBox* typeBox() const;
    QComboBox* warehouseBox() const;
    QComboBox* storekeeperBox() const;
    grid::BoundGrid* lines() const;
    grid::BoundGrid* list() const;
    QTableView* picker() const;

    // Makes a cell of the lines grid current and opens it for typing; null when the cell takes none.
    QLineEdit* openCell(int row, const QString& field);
    // Types text into a cell of the lines grid (ASCII only) and leaves the cell.
    void typeCell(int row, const QString& field, const QString& text);
    // Clicks the picker row.
    void pick(int row);
    // Types a name into a line, picks the first item the picker offers and types the quantity.
    void enterLine(int row, const QString& name, const QString& quantity);
    // A new document with one picked line of the given quantity, confirmed.
    void enterDocument(const QString& name, double quantity);

    static int count(const QString& table);
    // The stock on hand of an item name in a stock-totals table; 0 without a row.
    static double stock(const QString& name, const QString& totalsTable = QStringLiteral("ck_cp_hzk"));

    TestDatabase database;
    ScriptedPrompter prompter;

private:
    static void grantEveryRight();

    QPointer<documents::DocumentWindow> m_window;
};
