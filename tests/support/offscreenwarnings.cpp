#include "tests/support/offscreenwarnings.h"

#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler testLog = nullptr;

void dropSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    testLog(type, context, message);
}

} // namespace

void dropSizeHintWarnings() {
    testLog = qInstallMessageHandler(dropSizeHints);
}
