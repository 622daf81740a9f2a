/*
 * Takes the login name from USER, then LOGNAME, then getlogin(); it is empty when all three give
 * nothing.
 */
#include "app/login/systemuser.h"

#include <QtGlobal>
#include <unistd.h>

namespace login {

QString systemUserName() {
    for (const char* variable : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    const char* name = getlogin();
    return name ? QString::fromLocal8Bit(name) : QString();
}

} // namespace login
