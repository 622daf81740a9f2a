/*
 * Turns database errors into messages. guarded catches only db::DbError, so any other exception
 * still reaches the caller.
 */
#include "app/ui/failures.h"

#include "app/db/statements/dberror.h"
#include "app/ui/prompter.h"

namespace ui {

void showFailure(QWidget* parent, const db::DbError& error) {
    // The dynamic type picks the message: RefusedInput becomes an exclamation, and anything else
    // becomes a plain failure.
    if (dynamic_cast<const db::RefusedInput*>(&error))
        exclamation(parent, error.description());
    else
        failure(parent, error.description());
}

bool guarded(QWidget* parent, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const db::DbError& error) {
        showFailure(parent, error);
        return false;
    }
}

} // namespace ui
