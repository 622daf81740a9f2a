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
    // The boxes of the window open, by what they hold there.
    QLineEdit* codeBox() const;       // a catalogue item's, a department's or a unit's code
    QLineEdit* nameBox() const;       // a catalogue item's, a department's, a staff member's or a unit's name
    QLineEdit* remarkBox() const;     // a catalogue item's or a unit's remark
    QComboBox* classBox() const;      // a catalogue item's class
    QLineEdit* parentBox() const;     // a department's parent
    QLineEdit* departmentBox() const; // a staff member's department
    QLineEdit* postBox() const;       // a staff member's post
    QLineEdit* staffCodeBox() const;  // a staff member's code
    QLineEdit* factoryNameBox() const; // the registration's
    QLineEdit* englishNameBox() const; // the registration's
    QLineEdit* addressBox() const;     // the registration's
    grid::BoundGrid* grid(const char* name) const;
    void click(const char* name) const;

    // Types text into a cell of a grid (the cell editor, plain or drop-down) and leaves the cell.
    static void typeCell(grid::BoundGrid* grid, int row, const QString& field, const QString& text);

    static int count(const QString& sql, const QVariantList& params = {});
    static QString value(const QString& sql, const QVariantList& params = {});

    TestDatabase database;
    ScriptedPrompter prompter;

private:
    // The text boxes are numbered by their place in the window.
    QLineEdit* textBox(int place) const;

    QPointer<QWidget> m_window;
};
