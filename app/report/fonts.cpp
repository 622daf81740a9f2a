#include "app/report/fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace report {
namespace {

bool isSongOrMingFace(const QString& family) {
    static const QStringList faces{QStringLiteral("宋体"),    QStringLiteral("新宋体"),
                                   QStringLiteral("SimSun"),  QStringLiteral("NSimSun"),
                                   QStringLiteral("細明體"),  QStringLiteral("新細明體"),
                                   QStringLiteral("MingLiU"), QStringLiteral("PMingLiU")};
    return faces.contains(family, Qt::CaseInsensitive);
}

bool showsChinese(const QString& family) {
    return QFontDatabase::hasFamily(family) &&
           QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
}

QString resolve(const QString& family) {
    if (!isSongOrMingFace(family) && showsChinese(family))
        return family;
    for (const char* candidate : {"AR PL UMing CN", "Noto Serif CJK SC", "Noto Sans CJK SC"}) {
        if (showsChinese(QString::fromLatin1(candidate)))
            return QString::fromLatin1(candidate);
    }
    // No Chinese face installed: leave the choice to Qt's own fallback.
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

QFont qtFont(const Font& font) {
    QFont result(installedFamily(font.family));
    // One point is twenty twips.
    result.setPixelSize(qMax(1, qRound(font.pointSize * 20)));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    // Unhinted outlines scale linearly, so the breaks measured in twips hold at every zoom and resolution.
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

} // namespace report
