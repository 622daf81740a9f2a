#pragma once

#include <QString>

namespace login {

// The name of the account the process runs under; empty when the system gives none.
QString systemUserName();

} // namespace login
