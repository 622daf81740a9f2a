#pragma once

#include <QString>

namespace admin {

// What the server-settings window keeps of a database server.
struct ServerSettings {
    QString server; // a name the client library knows, a host, or host:port
    QString user;
    QString password;
    QString database;
};

// The longest a test connection waits for the server, in seconds.
inline constexpr int serverLoginTimeout = 5;

// Opens a connection to the server with these settings and closes it again; true when it opened. Each
// value travels as a field of the log-in, never inside a text that could be broken by a quote, and the
// attempt gives up after timeoutSeconds.
bool testServerConnection(const ServerSettings& settings, int timeoutSeconds = serverLoginTimeout);

} // namespace admin
