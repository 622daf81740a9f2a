#pragma once

#include "app/db/statements/entryjournal.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace db {
class DataControl;
}

namespace masterdata {

struct CatalogueKind;

// The entry of a catalogue, product or raw material, without a window: the items (the current one is
// shown), the current item's stock lines, and the rules of adding, copying, editing, confirming,
// cancelling and deleting an item. A window shows the items and lines data and calls the actions; it
// refreshes what it shows once an action has returned.
//
// Every action that writes runs in one transaction: it takes effect whole or not at all, and a failure
// raises DbError with the entry, its items and its lines as they were before.
//
// While an item is open a line takes the item's code, class and name as they stand when its size is
// written; a line stored without a code takes all three as it is stored (lines belong to their item by
// code alone). A new item's code is recorded in the journal of open entries
// (app/db/statements/entryjournal.h) by the action that opens it, so that the lines a crash leaves under a
// code no item holds, a copy's included, are deleted at the next start.
class CatalogueEntry : public QObject {
    Q_OBJECT
public:
    using Open = db::Open;

    // What a copy takes from the item shown: its class, name and remark, and of each line the kind's
    // copied columns.
    struct ItemCopy {
        QString itemClass;
        QString name;
        QString remark;
        QList<QVariantList> lines;
    };

    explicit CatalogueEntry(const CatalogueKind& kind, QObject* parent = nullptr);

    const CatalogueKind& kind() const { return m_kind; }
    db::DataControl* items() const { return m_items; }
    db::DataControl* lines() const { return m_lines; }
    Open open() const { return m_open; }
    // The current item's code, trimmed; empty when none is current.
    QString code() const;

    // Lists every item, by code and name, the first current, and its lines.
    void listItems();
    // Lists the items whose name contains the text (trimmed; typed wildcards act as such), by name.
    void search(const QString& text);
    // Lists the lines of the current item; a line being written is stored first.
    void listLines();

    // A new item after the last, with the next free code; not stored until it is confirmed. Made from a
    // copy it takes the copy's class, name and remark, and the copy's lines are stored at once under the
    // new code, so they come before any line typed for it; 取消 deletes them with those.
    void addItem(const ItemCopy& from = {});
    ItemCopy copyOfCurrent() const;
    // Opens the current item for editing.
    void editItem();
    // Stores the item and its lines; after an edit every line of the item takes its name and class. A
    // new item's list is read again, the last item current.
    void confirmItem();
    // Drops the open item: a new item's lines are deleted one by one (lines that another program
    // stored under the same code meanwhile stay). The first item becomes current.
    void cancelItem();
    // Deletes the current item and its lines.
    void deleteItem();
    // Gives a line the item's code, class and name.
    void stampLine(int row);

    // The value lists: the classes in use, the materials in use, the units of measure.
    QStringList itemClasses() const;
    QStringList materials() const;
    static QStringList unitNames();

private:
    // Runs an action in one transaction; on failure puts the data and the entry's state back.
    void writeWhole(const std::function<void()>& action);

    const CatalogueKind& m_kind;
    db::DataControl* m_items;
    db::DataControl* m_lines;
    Open m_open = Open::None;
};

// What the start-up does with the catalogue windows' open entries: a new item's lines that no item holds
// are deleted, as 取消 would have.
db::EntryFinisher catalogueEntryFinisher();

} // namespace masterdata
