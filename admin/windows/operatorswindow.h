#pragma once

#include "app/shell/recordwindow.h"
#include "login/rights.h"

#include <array>

class QCheckBox;
class QLineEdit;

namespace admin {

// sys_QXSZ: the operators, one at a time, with name, password and their 29 rights as check boxes.
// Only operators who can log in are stored, and no change leaves the system without an operator who may
// manage the operators. What is written here counts from the next log-in on.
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
    bool refusesLockOut(bool currentHoldsRight);

    QLineEdit* m_name;
    QLineEdit* m_password;
    std::array<QCheckBox*, login::rightCount> m_rights{};
};

} // namespace admin
