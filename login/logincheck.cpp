/*
 * Queries the operators table for the log-in: the names offered in the list, one attempt's check
 * of name and password, the test of whether a stored pair could ever log in, and the status-bar
 * line shown after a success.
 */
#include "login/logincheck.h"

#include "app/db/statements/sql.h"
#include "app/db/statements/tablenames.h"
#include "app/db/statements/vbtext.h"

namespace login {

QStringList operatorNames() {
    const db::RecordSet names = db::query(
        QStringLiteral("SELECT DISTINCT name FROM %1 WHERE name IS NOT NULL").arg(db::tables::operators));
    QStringList result;
    for (int i = 0; i < names.recordCount(); ++i)
        result << db::vbText(names.row(i).constFirst());
    return result;
}

Attempt checkLogin(const QString& typedName, const QString& typedPassword) {
    db::RecordSet found =
        db::query(QStringLiteral("SELECT * FROM %1 WHERE name = ? ORDER BY id").arg(db::tables::operators),
                  {typedName});
    Attempt attempt;
    // No row under that name leaves the default outcome, UnknownName.
    if (found.isEmpty())
        return attempt;
    // When several rows match, the one with the lowest id decides both the comparison and the
    // rights read below.
    found.moveFirst();
    const QVariant pass = found.value(QStringLiteral("pass"));
    const QString name = found.text(QStringLiteral("name"));
    // A password that holds no value matches nothing, not even nothing typed.
    const bool matches =
        !pass.isNull() && db::vbTrim(db::vbText(pass)) == typedPassword && db::vbTrim(name) == typedName;
    if (!matches) {
        attempt.outcome = Outcome::WrongPassword;
        return attempt;
    }
    attempt.outcome = Outcome::Success;
    attempt.name = name;
    attempt.rights = Rights::fromCurrentRow(found);
    return attempt;
}

bool canLogIn(const QVariant& name, const QVariant& password) {
    // checkLogin finds the name by `name = ?` with a text: no other kind of value ever matches it.
    if (name.typeId() != QMetaType::QString)
        return false;
    const QString text = name.toString();
    // Example: a stored name " ann" fails because trimming changes it: a typed " ann" never equals
    // the trimmed stored "ann", and a typed "ann" never finds " ann" by name = ?.
    return !name.isNull() && !password.isNull() && !text.isEmpty() && db::vbTrim(text) == text &&
           text.size() <= credentialLength && db::vbTrim(db::vbText(password)).size() <= credentialLength;
}

QString statusText(const QString& companyName, const QString& operatorName, const QTime& time) {
    return companyName + QStringLiteral("     操作员 :") + operatorName +
           QStringLiteral("          操作时间:") + time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace login
