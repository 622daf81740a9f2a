#pragma once

#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace grid {
class BoundGrid;
}

// A database with two products and two raw materials with their lines, two units, and an operator with
// every right; opens one master-data window at a time.
class MasterDataFixture {
public:
    MasterDataFixture();
    ~MasterDataFixture();

    // Opens the window registered under that name, shown and exposed.
    QWidget* open(const QString& windowName);
    QWidget* window() const { return m_window; }

    QPushButton* button(const char* name) const;
    QLineEdit* text(int index) const;
    QComboBox* combo(int index) const;
    grid::BoundGrid* grid(const char* name) const;
    void click(const char* name) const;

    // Types text into a cell of a grid (the cell editor, plain or drop-down) and leaves the cell.
    static void typeCell(grid::BoundGrid* grid, int row, const QString& field, const QString& text);

    static int count(const QString& sql, const QVariantList& params = {});
    static QString value(const QString& sql, const QVariantList& params = {});

    TestDatabase database;
    ScriptedPrompter prompter;

private:
    QPointer<QWidget> m_window;
};
