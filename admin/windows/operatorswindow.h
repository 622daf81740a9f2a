#pragma once

#include "admin/operators.h"
#include "app/shell/recordwindow.h"
#include "login/rights.h"

#include <array>

class QCheckBox;
class QLineEdit;

namespace admin {

// sys_QXSZ: the operators, one at a time, with name, password and their 29 rights as check boxes.
// What it refuses is decided by the operators rules (admin/operators.h). What is written here counts from
// the next log-in on.
class OperatorsWindow : public shell::RecordWindow {
    Q_OBJECT
public:
    explicit OperatorsWindow(QWidget* parent = nullptr);

protected:
    void load() override;
    void prepareNew() override;
    bool accept() override;
    void completeRecord() override;
    bool acceptDelete() override;
    void afterDelete() override;

private:
    QWidget* rightsFrame(const QString& caption, const QList<int>& rowLengths, int& next);
    qint64 currentId() const;
    bool refuses(OperatorRefusal refusal);

    QLineEdit* m_name;
    QLineEdit* m_password;
    std::array<QCheckBox*, login::rightCount> m_rights{};
};

} // namespace admin
