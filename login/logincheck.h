#pragma once

#include "login/rights.h"

#include <QString>
#include <QStringList>
#include <QTime>

namespace login {

enum class Outcome { UnknownName, WrongPassword, Success };

struct Attempt {
    Outcome outcome = Outcome::UnknownName;
    QString name; // the stored name, untrimmed, on success
    Rights rights;
};

// The names offered in the log-in list, in the order the database returns them. Raises DbError.
QStringList operatorNames();
// One log-in attempt. The database finds the name without regard to case; the stored name and
// password, trimmed, must then equal the typed texts exactly. Raises DbError.
Attempt checkLogin(const QString& typedName, const QString& typedPassword);
// The most characters the log-in boxes take, and so the boxes that store a name or password: what is
// longer can never be typed.
inline constexpr int credentialLength = 32767;

// Whether an operator stored with this name and password can log in at all: the name is text, not
// empty and has no blanks around it (checkLogin finds it by the typed name and compares it untrimmed), the
// password holds a value, and the boxes take both (the password trimmed). Of operators whose names differ
// only in case, the log-in finds the first.
bool canLogIn(const QVariant& name, const QVariant& password);
// The status-bar text of a logged-in operator.
QString statusText(const QString& companyName, const QString& operatorName, const QTime& time);

} // namespace login
