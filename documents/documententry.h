#pragma once

#include "documents/documentkind.h"
#include "documents/openentries.h"

#include <QDate>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>

namespace db {
class DataControl;
class RecordSet;
} // namespace db

namespace documents {

// The entry of receipt or issue documents of one kind, without a window: the headers of one day (the
// current one is the document), the current document's lines, and the rules of adding, editing,
// confirming, cancelling and deleting a document with its stock postings. A window shows the header and lines
// data and calls the actions; it refreshes what it shows once an action has returned.
//
// Every action that writes runs in one transaction: it takes effect whole or not at all, and a failure
// raises DbError with the entry, its header and its lines as they were before.
//
// A document holds the lines under its number as stored (heldlines.h). While a document is open every
// line written carries the document's number and warehouse. A new document's lines lie under a number
// no stored document holds: the proposal, or the last free number typed over it (an empty number box,
// or one holding a stored number, takes none), and are kept track of, so that they follow its number
// and go with it when it is cancelled; a new document lists those lines alone. An open document is recorded
// in the journal of open entries (openentries.h) by the action that opens it, so a crash leaves nothing the
// next start cannot finish.
class DocumentEntry : public QObject {
    Q_OBJECT
public:
    using Open = documents::Open;

    explicit DocumentEntry(const DocumentKind& kind, QObject* parent = nullptr);

    const DocumentKind& kind() const { return m_kind; }
    // The headers of the listed day; the current row is the document.
    db::DataControl* header() const { return m_header; }
    // The current document's lines.
    db::DataControl* lines() const { return m_lines; }
    Open open() const { return m_open; }

    // The current document's number as the header holds it, and trimmed, as confirm checks it and a new
    // document stores it; empty when no document is current.
    QString numberText() const;
    QString number() const;
    // A stored document is current (not a new one): what edit and delete act on.
    bool hasStoredDocument() const;
    // The current document's header row; 0 when no document is current.
    qint64 documentId() const;
    // The current stored document has no number confirm takes: none (Null, as a file mended by hand may
    // hold), or one that is empty once trimmed (as older files hold), so it is not edited, only deleted.
    bool hasNumberlessDocument() const;

    // Lists the documents of a day, the first one current, and its lines.
    void listDay(const QDate& day);
    // Lists the lines of the current document; a line being written is stored first.
    void listLines();

    // A new document after the day's last: numbered and dated for today, with the default type and
    // warehouse; not stored until it is confirmed.
    void addDocument(const QDate& today);
    // Opens the current stored document: its lines are taken out of the stock totals until it is
    // confirmed or cancelled (once: an edit left open on it has them out already). A document without a
    // number confirm takes is not opened.
    void editDocument();
    // The number typed over a new document's: the header takes it trimmed, and the lines already
    // written for the document follow it, unless it is empty or a stored document's (numberTaken()):
    // such a number takes no line, and confirm refuses it. Only a new document's number is typed over:
    // without one open it does nothing.
    void retypeNumber(const QString& typed);

    // What confirm refuses, in the order it checks.
    enum class Refusal { None, BadDate, NoNumber, NumberTaken };
    Refusal confirmRefusal() const;
    // A new document's number is stored already, on any day.
    bool numberTaken() const;
    // Stores the header and lines and posts the document. A new document's day is listed again, with
    // its last document current.
    void confirmDocument();
    // Drops the open document, the first listed document current.
    void cancelDocument();
    // Deletes the current stored document with its lines, whatever its number, taking them out of the
    // stock totals (unless an edit left open on it has them out already). Lines that another stored
    // header holds under the same number are that document's: they stay, and stay posted.
    void deleteDocument();
    // Moves every line of the open document to a warehouse.
    void changeWarehouse(const QString& warehouse);

    // Gives a line the document's number and warehouse.
    void stampLine(int row);
    // Fills a line (row; past the last, a new line) with an item of a catalogue search: its values and
    // limits, the goods type chosen (where the lines carry one; a semi-finished good has no colour), the
    // document's number and warehouse.
    void pickItem(int row, const db::RecordSet& items, int item, const GoodsType* goodsType);

private:
    // Runs an action in one transaction; on failure puts the data and the entry's state back.
    void writeWhole(const std::function<void()>& action);
    // The number the lines of the current document lie under: an open document's as the journal holds
    // it, otherwise the one the header holds them under (holdingNumber); none without a current document.
    std::optional<QString> linesNumber() const;
    // The current document's lines: an SQL condition on the lines table and its values. A new document's
    // are the lines written for it, found by their ids.
    std::pair<QString, QVariantList> linesCondition() const;
    // Runs statement (%1 the lines table, %2 the condition) on the current document's lines; values bind
    // before the condition's.
    void execOnLines(const QString& statement, const QVariantList& values = {});

    const DocumentKind& m_kind;
    db::DataControl* m_header;
    db::DataControl* m_lines;
    Open m_open = Open::None;
    QString m_openNumber;    // the number under which the journal holds the open document and its lines
    QSet<qint64> m_newLines; // the lines written for the new document
};

// The value lists of the header: warehouses and storekeepers.
QStringList warehouseNames();
QStringList storekeeperNames();

} // namespace documents
