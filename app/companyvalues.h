#pragma once

namespace app {

struct AppContext;

// Reads the factory's registration row (the first of sys_gsmc) into the company values; Null columns
// take their fixed stand-ins and an empty table leaves the values as they are. Raises DbError.
void readCompanyValues(AppContext& context);
// The company values as a start-up on the present database would read them: empty when the table is.
void rereadCompanyValues(AppContext& context);

} // namespace app
