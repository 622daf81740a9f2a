/*
 * Installs a message handler that swallows two offscreen-platform warnings and hands every other
 * message to the handler installed before it, which is kept in testLog.
 */
#include "tests/support/offscreenwarnings.h"

#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler testLog = nullptr;

void dropOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        (message == QLatin1String("This plugin does not support propagateSizeHints()") ||
         message == QLatin1String("This plugin does not support raise()")))
        return;
    testLog(type, context, message);
}

} // namespace

void dropOffscreenWarnings() {
    testLog = qInstallMessageHandler(dropOffscreen);
}
