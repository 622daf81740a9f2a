#include "masterdata/catalogueentry.h"

#include "app/db/statements/datacontrol.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/tablenames.h"
#include "app/db/statements/transaction.h"
#include "app/db/statements/vbtext.h"
#include "masterdata/cataloguekind.h"
#include "masterdata/codenumbering.h"

namespace masterdata {
namespace {

// Deletes the lines under code that no item holds, as 取消 does for a new item; returns how many.
int dropUnheldLines(const CatalogueKind& kind, const QString& code) {
    return db::dropUnheldLines(kind.linesTable, kind.headerTable, QStringLiteral("cpbh"), code);
}

// Cancels a new item's entry on code as 取消 does: the lines no item holds are deleted, then the entry
// ends. Returns how many lines it deleted.
int cancelEntry(const CatalogueKind& kind, const QString& code) {
    const int lines = dropUnheldLines(kind, code);
    db::endEntry(kind.windowName, code);
    return lines;
}

} // namespace

CatalogueEntry::CatalogueEntry(const CatalogueKind& kind, QObject* parent)
    : QObject(parent), m_kind(kind), m_items(new db::DataControl(this)), m_lines(new db::DataControl(this)) {
    // No line is stored while an item is open without its item's code: a line whose size was never
    // written is stamped as it is stored, as writing its size would have stamped it.
    connect(m_lines, &db::DataControl::aboutToWrite, this, [this](int row) {
        if (m_open != Open::None && db::vbText(m_lines->valueAt(row, "cpbh")).isEmpty())
            stampLine(row);
    });
    // An empty class, name or remark is stored empty.
    m_items->setEmptyTextOnNew({"cplb", "cpmc", "beizhu"});
}

QString CatalogueEntry::code() const {
    return db::vbTrim(m_items->text("cpbh"));
}

void CatalogueEntry::writeWhole(const std::function<void()>& action) {
    db::writeWhole({m_items, m_lines}, action, m_open);
}

void CatalogueEntry::listItems() {
    m_items->setQuery(m_kind.headerTable, {}, {}, "cpbh, cpmc");
    m_items->refresh();
    listLines();
}

void CatalogueEntry::search(const QString& text) {
    m_items->setQuery(m_kind.headerTable, "matches(cpmc, ?)", {u'%' + db::vbTrim(text) + u'%'}, "cpmc");
    m_items->refresh();
    listLines();
}

void CatalogueEntry::listLines() {
    m_lines->update();
    m_lines->setQuery(m_kind.linesTable, "cpbh = ?", {code()});
    m_lines->refresh();
}

void CatalogueEntry::addItem(const ItemCopy& from) {
    writeWhole([&] {
        const QString newCode = nextCode(
            m_kind.letter, QList<CodeSource>{{m_kind.headerTable, "cpbh"}, {m_kind.linesTable, "cpbh"}});
        if (m_items->recordCount() > 0)
            m_items->moveLast();
        m_items->addNew();
        cancelEntry(m_kind, newCode); // an entry left open on the code
        db::recordEntry(m_kind.windowName, newCode, Open::New);
        m_open = Open::New;
        m_items->setValue("cpbh", newCode);
        // As typed into the new item's boxes: an empty text leaves a field unset.
        const auto take = [this](const QString& field, const QString& value) {
            if (!value.isEmpty())
                m_items->setValue(field, value);
        };
        take("cplb", from.itemClass);
        take("cpmc", from.name);
        take("beizhu", from.remark);
        if (!from.lines.isEmpty()) {
            db::Statement insert(QStringLiteral("INSERT INTO %1 (cpbh, %2) VALUES (%3)")
                                     .arg(m_kind.linesTable, m_kind.copiedColumns.join(u", "),
                                          db::placeholders(m_kind.copiedColumns.size() + 1)));
            for (const QVariantList& values : from.lines)
                insert.exec(QVariantList{newCode} + values);
        }
        listLines();
    });
}

CatalogueEntry::ItemCopy CatalogueEntry::copyOfCurrent() const {
    ItemCopy copy{db::vbTrim(m_items->text("cplb")),
                  db::vbTrim(m_items->text("cpmc")),
                  db::vbTrim(m_items->text("beizhu")),
                  {}};
    for (int row = 0; row < m_lines->recordCount(); ++row) {
        QVariantList values;
        for (const QString& column : m_kind.copiedColumns)
            values << db::vbText(m_lines->valueAt(row, column));
        copy.lines << values;
    }
    return copy;
}

void CatalogueEntry::editItem() {
    m_open = Open::Edited;
}

void CatalogueEntry::confirmItem() {
    writeWhole([this] {
        const bool added = m_open == Open::New;
        m_lines->updateBatch();
        m_items->updateBatch();
        const QString itemCode = code();
        // An edit brings every line of the item up to its name and class; a new item's lines keep what
        // they were stamped with, and a copy's lines what the copy gave them.
        if (m_open == Open::Edited)
            db::exec(QStringLiteral("UPDATE %1 SET cpmc = ?, cplb = ? WHERE cpbh = ?").arg(m_kind.linesTable),
                     {m_items->text("cpmc"), m_items->text("cplb"), itemCode});
        if (added)
            db::endEntry(m_kind.windowName, itemCode);
        m_open = Open::None;
        if (added) {
            m_items->refresh();
            if (m_items->recordCount() > 0)
                m_items->moveLast();
        }
        listLines();
    });
}

void CatalogueEntry::cancelItem() {
    writeWhole([this] {
        m_lines->cancelBatch();
        if (m_open == Open::New) {
            while (m_lines->recordCount() > 0) {
                m_lines->moveFirst();
                m_lines->deleteCurrent();
            }
            db::endEntry(m_kind.windowName, code());
        }
        m_items->cancelBatch();
        m_open = Open::None;
        if (m_items->recordCount() > 0)
            m_items->moveFirst();
        listLines();
    });
}

void CatalogueEntry::deleteItem() {
    writeWhole([this] {
        db::exec(QStringLiteral("DELETE FROM %1 WHERE cpbh = ?").arg(m_kind.linesTable), {code()});
        m_items->deleteCurrent();
        if (m_items->recordCount() > 0)
            m_items->refresh();
        listLines();
    });
}

void CatalogueEntry::stampLine(int row) {
    db::stampRow(*m_lines, row,
                 {{"cpbh", code()},
                  {"cplb", db::vbTrim(m_items->text("cplb"))},
                  {"cpmc", db::vbTrim(m_items->text("cpmc"))}});
}

QStringList CatalogueEntry::itemClasses() const {
    return db::columnValues(QStringLiteral("SELECT DISTINCT cplb FROM %1").arg(m_kind.headerTable));
}

QStringList CatalogueEntry::materials() const {
    return db::columnValues(
        QStringLiteral("SELECT DISTINCT caizh FROM %1 WHERE caizh IS NOT NULL ORDER BY caizh")
            .arg(m_kind.linesTable));
}

QStringList CatalogueEntry::unitNames() {
    return db::columnValues(
        QStringLiteral("SELECT DISTINCT jldw FROM %1 WHERE jldw IS NOT NULL ORDER BY jldw")
            .arg(db::tables::units));
}

db::EntryFinisher catalogueEntryFinisher() {
    return {
        [](const QString& window) { return catalogueKind(window) != nullptr; },
        [](const db::OpenEntry& entry) {
            const CatalogueKind& kind = *catalogueKind(entry.window);
            const int lines = dropUnheldLines(kind, entry.number);
            if (lines == 0)
                return QString();
            return QStringLiteral("%1 %2：新增的%3没有确认，已删除录入的 %4 条明细")
                .arg(kind.caption, db::withoutNul(entry.number), kind.itemWord, QString::number(lines));
        },
        [](const db::OpenEntry& entry, const QString& reason, bool) {
            const CatalogueKind& kind = *catalogueKind(entry.window);
            return QStringLiteral("%1 %2：%3新增的%4没有确认，录入的明细留待下次启动时删除。")
                .arg(kind.caption, db::withoutNul(entry.number), reason, kind.itemWord);
        },
    };
}

} // namespace masterdata
