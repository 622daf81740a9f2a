#include "admin/servertest.h"

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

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

bool openAndClose(const std::string& user, const std::string& password, const std::string& database,
                  const std::string& server, int timeoutSeconds) {
    LOGINREC* login = dblogin();
    if (!login)
        return false;
    DBSETLUSER(login, user.c_str());
    DBSETLPWD(login, password.c_str());
    DBSETLDBNAME(login, database.c_str());
    DBSETLCHARSET(login, "UTF-8");
    // The protocol of Microsoft's servers; its log-in also honours the time-out while the server is
    // silent, where the older protocol waits for ever.
    DBSETLVERSION(login, DBVERSION_74);
    dbsetlogintime(timeoutSeconds);
    DBPROCESS* connection = dbopen(login, server.c_str());
    dbloginfree(login);
    if (!connection)
        return false;
    dbclose(connection);
    return true;
}

} // namespace

bool testServerConnection(const ServerSettings& settings, int timeoutSeconds) {
    if (!initialised())
        return false;
    // The library keeps its own time-outs only in part: a name like host\instance first asks the
    // server's browser for the instance's port and waits far longer for its answer. The attempt runs on
    // a thread of its own; past the time-out it is left to finish there and counts as failed.
    auto attempt = std::make_shared<std::promise<bool>>();
    std::future<bool> opened = attempt->get_future();
    std::thread([attempt, timeoutSeconds, user = settings.user.toStdString(),
                 password = settings.password.toStdString(), database = settings.database.toStdString(),
                 server = settings.server.toStdString()] {
        attempt->set_value(openAndClose(user, password, database, server, timeoutSeconds));
    }).detach();
    return opened.wait_for(std::chrono::seconds(timeoutSeconds)) == std::future_status::ready && opened.get();
}

} // namespace admin
