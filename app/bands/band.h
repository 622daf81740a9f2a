#pragma once

#include "app/bands/tool.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace bands {

enum class BandKind { MenuBar, Popup, Toolbar, StatusBar, SideBar, ChildBand };

// A row of tools: the menu bar, a pop-up, the toolbar, the status bar, the side bar or one of its child
// bands. Its size is that of the widget that shows it, in twips.
class Band : public QObject {
    Q_OBJECT
public:
    Band(const QString& name, BandKind kind, const QString& caption, QObject* parent);

    QString name() const { return objectName(); }
    BandKind kind() const { return m_kind; }
    QString caption() const { return m_caption; }

    Tool* addTool(const QString& name, ToolKind kind, const QString& caption);
    Band* addChildBand(const QString& name, const QString& caption);
    // nullptr when the band holds no tool or child band of that name.
    Tool* tool(const QString& name) const;
    Band* childBand(const QString& name) const;
    const QList<Tool*>& tools() const { return m_tools; }
    const QList<Band*>& childBands() const { return m_children; }

    void setView(QWidget* view) { m_view = view; }
    QWidget* view() const { return m_view; }
    double height() const;
    double width() const;

private:
    BandKind m_kind;
    QString m_caption;
    QList<Tool*> m_tools;
    QList<Band*> m_children;
    QPointer<QWidget> m_view;
};

} // namespace bands
