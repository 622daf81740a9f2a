#pragma once

#include "app/shell/recordwindow.h"

class QLineEdit;

namespace grid {
class BoundGrid;
}

namespace masterdata {

// The units of measure: code, name and remark of each unit beside a list of all units. The names are
// the choices of the catalogues' unit cells.
class UnitWindow : public shell::RecordWindow {
    Q_OBJECT
public:
    explicit UnitWindow(QWidget* parent = nullptr);

protected:
    void load() override;
    void prepareNew() override;
    bool acceptConfirm() override;
    void afterConfirm() override;
    void afterCancel() override;
    void afterDelete() override;

private:
    grid::BoundGrid* m_list;
    QLineEdit* m_codeBox;
    QLineEdit* m_nameBox;
    QLineEdit* m_remarkBox;
};

} // namespace masterdata
