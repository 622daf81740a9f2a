/*
 * Gives a line edit a validator that strips NUL characters from its text and accepts everything
 * else.
 */
#include "app/grid/nuldropper.h"

#include "app/db/statements/vbtext.h"

#include <QLineEdit>
#include <QValidator>

namespace grid {
namespace {

class NulDropper : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        if (input.contains(QChar(0))) {
            // The cursor moves back by each NUL before it: position 3 in "a\0b" becomes position 2
            // in "ab".
            position -= int(input.left(position).count(QChar(0)));
            input = db::withoutNul(input);
        }
        return Acceptable;
    }
};

} // namespace

void dropNulIn(QLineEdit* box) {
    if (!box->validator())
        box->setValidator(new NulDropper(box));
}

} // namespace grid
