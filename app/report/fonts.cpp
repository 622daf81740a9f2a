#include "app/report/fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace report {
namespace {

// Ming and Song faces are serif faces; everything else falls back to the sans face.
bool isSerifFace(const QString& family) {
    static const QStringList serif{QStringLiteral("宋体"),    QStringLiteral("新宋体"),
                                   QStringLiteral("SimSun"),  QStringLiteral("NSimSun"),
                                   QStringLiteral("細明體"),  QStringLiteral("新細明體"),
                                   QStringLiteral("MingLiU"), QStringLiteral("PMingLiU")};
    return serif.contains(family, Qt::CaseInsensitive);
}

bool showsChinese(const QString& family) {
    return QFontDatabase::hasFamily(family) &&
           QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
}

QString resolve(const QString& family) {
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    QStringList candidates;
    if (isSerifFace(family))
        candidates << serif;
    else
        candidates << family;
    candidates << sans << serif;
    for (const QString& candidate : candidates) {
        if (!candidate.isEmpty() && showsChinese(candidate))
            return candidate;
    }
    // No CJK face installed: leave the choice to Qt's own fallback.
    return family;
}

} // namespace

QString installedFamily(const QString& family) {
    // Font database look-ups are slow and a long print asks for the same few families again and again.
    static QHash<QString, QString> resolved;
    auto found = resolved.constFind(family);
    if (found == resolved.constEnd())
        found = resolved.insert(family, resolve(family));
    return *found;
}

QFont qtFont(const Font& font, double scale) {
    QFont result(installedFamily(font.family));
    // One point is twenty twips.
    result.setPixelSize(qMax(1, qRound(font.pointSize * 20 * scale)));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    return result;
}

} // namespace report
