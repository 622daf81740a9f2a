#pragma once

#include <QString>

namespace app {

// The values that cross windows for the whole run: who logged in, what they may do, and the registered
// factory. The connection itself is db::Database.
struct AppContext {
    QString operatorName;
    bool rightModify = false;
    bool rightDelete = false;

    QString companyName;
    QString companyEname;
    QString companyAddr;
    QString companyPhone;
    QString companyFax;
    QString companyWeb;
};

AppContext& context();

} // namespace app
