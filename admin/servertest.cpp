#include "admin/servertest.h"

#include <sybdb.h>

namespace admin {
namespace {

// The library's own handler ends the process on a dead connection; the test only wants to know.
int ignoreError(DBPROCESS*, int, int, int, char*, char*) {
    return INT_CANCEL;
}

int ignoreMessage(DBPROCESS*, DBINT, int, int, char*, char*, char*, int) {
    return 0;
}

bool initialised() {
    static const bool ready = [] {
        if (dbinit() == FAIL)
            return false;
        dberrhandle(ignoreError);
        dbmsghandle(ignoreMessage);
        return true;
    }();
    return ready;
}

} // namespace

bool testServerConnection(const ServerSettings& settings, int timeoutSeconds) {
    if (!initialised())
        return false;
    LOGINREC* login = dblogin();
    if (!login)
        return false;
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray database = settings.database.toUtf8();
    const QByteArray server = settings.server.toUtf8();
    DBSETLUSER(login, user.constData());
    DBSETLPWD(login, password.constData());
    DBSETLDBNAME(login, database.constData());
    DBSETLCHARSET(login, "UTF-8");
    // The protocol of Microsoft's servers; its log-in also honours the time-out while the server is
    // silent, where the older protocol waits for ever.
    DBSETLVERSION(login, DBVERSION_74);
    dbsetlogintime(timeoutSeconds);
    DBPROCESS* connection = dbopen(login, server.constData());
    dbloginfree(login);
    if (!connection)
        return false;
    dbclose(connection);
    return true;
}

} // namespace admin
