#include "documents/documententry.h"

#include "app/db/statements/datacontrol.h"
#include "app/db/statements/dates.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/tablenames.h"
#include "app/db/statements/transaction.h"
#include "app/db/statements/vbtext.h"
#include "documents/documentnumbering.h"
#include "documents/heldlines.h"
#include "posting/stockposting.h"

namespace documents {
namespace {

// The columns a picked catalogue line copies into a document line.
QStringList copiedColumns(const DocumentKind& kind) {
    QStringList columns{"cpbh", "cpmc", "gg", "caizh"};
    if (kind.hasColour())
        columns << "yanse";
    columns << "dw"
            << "cplb"
            << "kcsx"
            << "kcxx";
    return columns;
}

QVariantList ids(const QSet<qint64>& set) {
    QVariantList list;
    for (qint64 id : set)
        list << id;
    return list;
}

} // namespace

DocumentEntry::DocumentEntry(const DocumentKind& kind, QObject* parent)
    : QObject(parent), m_kind(kind), m_header(new db::DataControl(this)), m_lines(new db::DataControl(this)) {
    // No line is stored with a quantity no stock room can hold: refused where it is written, it never
    // lies in the file for a confirm, a cancel or the next start to trip over.
    m_lines->setWriteCheck([this](int row) {
        posting::checkLineQuantity(db::vbText(m_lines->valueAt(row, "cpmc")), m_lines->valueAt(row, "sl"));
    });
    // Every line stored while a document is open carries its document's number and warehouse, whatever
    // the line held: a line belongs to its document by number alone.
    connect(m_lines, &db::DataControl::aboutToWrite, this, [this](int row) {
        if (m_open != Open::None)
            stampLine(row);
    });
    connect(m_lines, &db::DataControl::rowWritten, this, [this](int row) {
        if (m_open == Open::New)
            m_newLines.insert(m_lines->rowId(row));
    });
}

QString DocumentEntry::numberText() const {
    return m_header->text(m_kind.numberColumn());
}

QString DocumentEntry::number() const {
    return db::vbTrim(numberText());
}

std::optional<QString> DocumentEntry::linesNumber() const {
    if (m_open != Open::None)
        return m_openNumber;
    if (!m_header->hasCurrent())
        return std::nullopt;
    return holdingNumber(m_header->value(m_kind.numberColumn()));
}

qint64 DocumentEntry::documentId() const {
    return m_header->hasCurrent() ? m_header->rowId(m_header->currentRow()) : 0;
}

// The number confirm refuses (confirmRefusal) is refused here already: an edit could only be cancelled.
bool DocumentEntry::hasNumberlessDocument() const {
    return hasStoredDocument() && (!linesNumber() || number().isEmpty());
}

std::pair<QString, QVariantList> DocumentEntry::linesCondition() const {
    if (m_open == Open::New)
        return {QStringLiteral("id IN (%1)").arg(db::placeholders(m_newLines.size())), ids(m_newLines)};
    if (const auto number = linesNumber())
        return {heldUnder(m_kind), {*number}};
    return {QStringLiteral("0"), {}}; // no document, or a number holding a NUL: no line
}

void DocumentEntry::execOnLines(const QString& statement, const QVariantList& values) {
    const auto [condition, lineValues] = linesCondition();
    db::exec(statement.arg(m_kind.linesTable, condition), values + lineValues);
}

bool DocumentEntry::hasStoredDocument() const {
    return m_header->hasCurrent() && !m_header->isPending(m_header->currentRow());
}

void DocumentEntry::writeWhole(const std::function<void()>& action) {
    db::writeWhole({m_header, m_lines}, action, m_open, m_openNumber, m_newLines);
}

void DocumentEntry::listDay(const QDate& day) {
    m_header->setQuery(m_kind.headerTable, "djrq = ?", {db::isoDate(day)}, m_kind.numberColumn());
    m_header->refresh();
    listLines();
}

void DocumentEntry::listLines() {
    m_lines->update(); // a line being typed is stored before another document's lines are listed
    // A new document shows what was typed for it, never lines stored under its number before.
    const auto [condition, values] = linesCondition();
    m_lines->setQuery(m_kind.linesTable, condition, values);
    m_lines->refresh();
}

void DocumentEntry::addDocument(const QDate& today) {
    writeWhole([&] {
        const QString number = nextDocumentNumber(m_kind, today);
        if (m_header->recordCount() > 0)
            m_header->moveLast();
        m_header->addNew();
        openNewEntry(m_kind, number);
        m_open = Open::New;
        m_openNumber = number;
        m_newLines.clear();
        m_header->setValue(m_kind.numberColumn(), number);
        m_header->setValue("djrq", db::isoDate(today));
        m_header->setValue(m_kind.typeColumn(), m_kind.defaultType);
        m_header->setValue("ckmc", m_kind.defaultWarehouse);
        listLines();
    });
}

void DocumentEntry::editDocument() {
    if (!hasStoredDocument() || hasNumberlessDocument())
        return;
    writeWhole([this] {
        const QString number = *linesNumber();
        openEditEntry(m_kind, number);
        m_open = Open::Edited;
        m_openNumber = number;
        listLines();
    });
}

void DocumentEntry::retypeNumber(const QString& typed) {
    if (m_open != Open::New)
        return;
    writeWhole([&] {
        // As a bound box writes: an empty text over a number never set is no change.
        const QString number = db::vbTrim(typed);
        if (m_header->hasCurrent() && !(m_header->value(m_kind.numberColumn()).isNull() && number.isEmpty()))
            m_header->setValue(m_kind.numberColumn(), number);
        m_lines->update(); // the line being typed is one of the document's
        // An empty number, or a stored one, would give the lines to a stored document: they stay under
        // the last free number until a free one is typed.
        if (!number.isEmpty() && !numberTaken()) {
            renumberNewEntry(m_kind, m_openNumber, number);
            m_openNumber = number;
            execOnLines(QStringLiteral("UPDATE %1 SET ") + m_kind.numberColumn() +
                            QStringLiteral(" = ? WHERE %2"),
                        {number});
        }
        listLines();
    });
}

DocumentEntry::Refusal DocumentEntry::confirmRefusal() const {
    if (m_header->hasCurrent() && m_header->isPending(m_header->currentRow()) &&
        !db::fromIsoDate(m_header->value("djrq")).isValid())
        return Refusal::BadDate;
    if (number().isEmpty())
        return Refusal::NoNumber;
    if (m_open == Open::New && numberExists(m_kind, number()))
        return Refusal::NumberTaken;
    return Refusal::None;
}

bool DocumentEntry::numberTaken() const {
    return m_open == Open::New && !number().isEmpty() && numberExists(m_kind, number());
}

void DocumentEntry::confirmDocument() {
    writeWhole([this] {
        // Confirm refuses an empty or stored number: a new document's lines lie under the number its
        // header takes, an edited one's under the number it holds them by.
        const auto number = linesNumber();
        m_lines->updateBatch();
        m_header->updateBatch();
        if (number) {
            moveStock(m_kind, StockMove::Post, *number);
            if (m_open != Open::None)
                db::endEntry(m_kind.windowName, *number);
        }
        if (m_open == Open::New) { // the day's list again; its last document becomes current
            m_header->refresh();
            m_header->moveLast();
        }
        m_open = Open::None;
        m_openNumber.clear();
        m_newLines.clear();
        listLines();
    });
}

void DocumentEntry::cancelDocument() {
    writeWhole([this] {
        m_lines->cancelUpdate();
        // A new document's lines go by their ids: a stored document may hold the number they lie under.
        if (m_open == Open::New)
            execOnLines(QStringLiteral("DELETE FROM %1 WHERE %2"));
        m_header->cancelBatch();
        if (m_open != Open::None)
            cancelEntry(m_kind, m_openNumber, m_open);
        m_open = Open::None;
        m_openNumber.clear();
        m_newLines.clear();
        if (m_header->recordCount() > 0)
            m_header->moveFirst();
        listLines();
    });
}

void DocumentEntry::deleteDocument() {
    if (!hasStoredDocument())
        return;
    writeWhole([this] {
        dropLinesOfDeletedHeaders(m_kind, QStringLiteral("id = ?"),
                                  {m_header->rowId(m_header->currentRow())});
        m_header->deleteCurrent();
        if (m_header->recordCount() > 0)
            m_header->refresh();
        listLines();
    });
}

void DocumentEntry::changeWarehouse(const QString& warehouse) {
    writeWhole([&] {
        m_lines->update();
        const auto [condition, values] = linesCondition();
        db::exec(QStringLiteral("UPDATE %1 SET ckmc = ? WHERE %2").arg(m_kind.linesTable, condition),
                 QVariantList{warehouse} + values);
        listLines();
    });
}

void DocumentEntry::stampLine(int row) {
    // A line typed into a document without a number stays without one: no document holds it.
    const auto number = linesNumber();
    db::stampRow(*m_lines, row,
                 {{m_kind.numberColumn(), number ? QVariant(*number) : QVariant()},
                  {"ckmc", db::vbTrim(m_header->text("ckmc"))}});
}

void DocumentEntry::pickItem(int row, const db::RecordSet& items, int item, const GoodsType* goodsType) {
    if (row < 0 || row >= m_lines->recordCount())
        m_lines->addNew();
    else
        m_lines->moveTo(row);
    for (const QString& column : copiedColumns(m_kind)) {
        const int source = items.columnIndex(column);
        m_lines->setValue(column, source < 0 ? QVariant() : items.row(item).at(source));
    }
    // The goods type is the one the clerk has chosen at the moment of the pick.
    if (goodsType) {
        m_lines->setValue("cp_lx", goodsType->name);
        if (!goodsType->colour.isNull())
            m_lines->setValue("yanse", goodsType->colour);
    }
    stampLine(m_lines->currentRow());
}

QStringList warehouseNames() {
    return db::columnValues(QStringLiteral("SELECT DISTINCT bmmc FROM %1").arg(db::tables::departments));
}

QStringList storekeeperNames() {
    return db::columnValues(
        QStringLiteral("SELECT DISTINCT name FROM %1 WHERE zhwu LIKE '%%'").arg(db::tables::staff));
}

} // namespace documents
