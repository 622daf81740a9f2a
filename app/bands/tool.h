#pragma once

#include <QAction>

namespace bands {

enum class ToolKind { Separator, PopupHeader, Button, Label };

// One item of a band, found by its name (the objectName). Its on/off flag is the action's enabled
// state; a tool switched off stays in place, greyed, and answers no click.
class Tool : public QAction {
    Q_OBJECT
public:
    Tool(const QString& name, ToolKind kind, const QString& caption, QObject* parent);

    ToolKind kind() const { return m_kind; }
    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    // The band a pop-up header shows.
    QString popupBand() const { return m_popupBand; }
    void setPopupBand(const QString& band) { m_popupBand = band; }

private:
    ToolKind m_kind;
    QString m_popupBand;
};

} // namespace bands
