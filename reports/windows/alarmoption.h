#pragma once

#include <QRadioButton>

namespace reports {

// An alarm option of a statistics window. Pressed again once chosen, it queries again with what was typed
// into the filters since; a screen reader's Toggle (the one action an option offers that chooses it) acts
// as that press too, where Qt's own toggle of the chosen option does nothing at all.
class AlarmOption : public QRadioButton {
    Q_OBJECT
public:
    AlarmOption(const QString& caption, QWidget* parent);
};

} // namespace reports
