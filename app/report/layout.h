#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

namespace db {
class RecordSet;
}

namespace report {

// Every measure of a layout and of its pages is in twips (1440 to the inch, 20 to the point).

struct Font {
    QString family;
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class Align { Left, Center, Right };

// One control of a section. A label prints its caption; a field prints the value of its column in the
// row at hand, or the page count of the whole print; a line runs from the rect's top-left to its
// bottom-right corner (zero width or height for a rule); a box frames its rect.
struct Item {
    enum class Kind { Label, Field, Line, Box };
    enum class Summary { None, PageCount };
    // What a field's column holds. A date, stored as yyyy-MM-dd text, prints as the windows show dates
    // (MM-dd-yyyy), the form a date takes without a format of its own; a stored text that is no date
    // prints as it stands.
    enum class Content { Text, Date };

    Kind kind = Kind::Label;
    QString name;
    QRect rect;
    QString caption;
    QString column;
    Summary summary = Summary::None;
    Content content = Content::Text;
    Font font;
    Align align = Align::Left;
};

// A label printing its caption, and a field printing its column, in a rect.
Item labelItem(const QString& name, const QString& caption, const QRect& rect, const Font& font, Align align);
Item fieldItem(const QString& name, const QString& column, const QRect& rect, const Font& font, Align align);
// A line from (x1, y1) to (x2, y2).
Item lineItem(const QString& name, int x1, int y1, int x2, int y2);

struct Section {
    QString name;
    int height = 0;
    QList<Item> items;
};

// A group starts anew wherever its column's value changes from one row to the next; without a column
// one group spans the whole print.
struct Group {
    QString column;
    Section header;
    Section footer;
};

struct PageSetup {
    enum class Orientation { Portrait, Landscape };
    // A4 as the paper stands in the tray.
    int paperWidth = 11906;
    int paperHeight = 16838;
    Orientation orientation = Orientation::Portrait;
    int leftMargin = 300;
    int topMargin = 300;
    int rightMargin = 300;
    int bottomMargin = 300;

    QSize pageSize() const;
};

class Layout;

// What a layout's own code sees while it is laid out.
struct FormatContext {
    Layout& layout;
    int pageNumber = 0;
    // The row at hand, -1 when the print has no rows.
    const db::RecordSet& rows;
    int row = -1;
};

using Hook = std::function<void(FormatContext&)>;

// A report layout: sections of positioned controls plus the few lines of code some layouts carry. A
// layout is plain data; copies are independent, so one print's captions never reach another.
class Layout {
public:
    QString name;
    QString previewCaption;
    PageSetup page;

    Section pageHeader;
    // Outermost first.
    QList<Group> groups;
    Section detail;
    Section pageFooter;

    Hook reportStart;
    // Keyed by section name; run each time that section is laid out, before it is placed.
    QHash<QString, Hook> sectionFormat;

    // The control of that name in any section; null when there is none.
    Item* item(const QString& itemName);
    // Shorthands for what printing code changes; both insist that the control exists.
    void setCaption(const QString& itemName, const QString& caption);
    void setColumn(const QString& itemName, const QString& column);
    // Sets the left margin so that the controls of all sections together stand centred across the
    // paper.
    void centreAcrossPaper();

private:
    QList<Section*> sections();
};

} // namespace report
