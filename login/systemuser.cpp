#include "login/systemuser.h"

#include <QtGlobal>
#include <pwd.h>
#include <unistd.h>

namespace login {

QString systemUserName() {
    // The account the process runs under, whatever the environment says.
    if (const passwd* account = getpwuid(geteuid()); account && account->pw_name && *account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    for (const char* variable : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    const char* name = getlogin();
    return name ? QString::fromLocal8Bit(name) : QString();
}

} // namespace login
