#pragma once

#include <QWidget>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace db {
class DataControl;
}

namespace admin {

// frmODBCLogon: the database server's settings in the one row of data_link, with a test connection
// to that server. The boxes edit the row in place; "确认" writes it, "返回" and the close box drop the
// changes. The copy path in the same row is never touched here.
class ServerSettingsWindow : public QWidget {
    Q_OBJECT
public:
    // Reads the settings row; raises DbError when it cannot.
    explicit ServerSettingsWindow(QWidget* parent = nullptr);

private:
    QLineEdit* addBox(QGridLayout* layout, const char* name, const QString& label, const char* field);
    void testConnection();
    void confirm();

    db::DataControl* m_settings;
    QLineEdit* m_server = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_database = nullptr;
};

} // namespace admin
