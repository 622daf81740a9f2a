#pragma once

#include "app/shell/editguard.h"

#include <QWidget>

// A function window that may be in the middle of an edit, as a record window would be.
class EditingWindow : public QWidget, public shell::EditGuard {
public:
    bool isEditing() const override { return editing; }
    bool abandonEdit() override {
        editing = false;
        return true;
    }
    bool editing = false;
};
