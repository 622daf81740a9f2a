#pragma once

#include "app/shell/recordwindow.h"

class QLineEdit;

namespace masterdata {

// The factory registration: the company row whose name heads every print-out. A confirm sets the
// process's company values again from the first row, so the next print shows a new name.
class RegistrationWindow : public shell::RecordWindow {
    Q_OBJECT
public:
    explicit RegistrationWindow(QWidget* parent = nullptr);

protected:
    void load() override;
    bool acceptConfirm() override;
    void completeRecord() override;
    void afterConfirm() override;
    void afterCancel() override;
    void afterDelete() override;

private:
    QLineEdit* m_nameBox;
    QLineEdit* m_englishNameBox;
    QLineEdit* m_addressBox;
    QLineEdit* m_phoneBox;
    QLineEdit* m_faxBox;
    QLineEdit* m_webBox;
};

} // namespace masterdata
