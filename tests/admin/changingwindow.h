#pragma once

#include "app/shell/changeguard.h"

#include <QWidget>

// A function window that may be in the middle of a change, as a record window would be.
class ChangingWindow : public QWidget, public shell::ChangeGuard {
public:
    bool isChanging() const override { return changing; }
    bool abandonChange() override {
        changing = false;
        return true;
    }
    bool changing = false;
};
