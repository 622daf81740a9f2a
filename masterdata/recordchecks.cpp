/*
 * Checks behind confirm in the master-data windows, working on typed texts only, with no database
 * read. Each check returns the first rule the texts break, or None or false when all pass, and the
 * window turns that result into its own message and focus.
 */
#include "masterdata/recordchecks.h"

#include "app/db/statements/vbtext.h"

namespace masterdata {
namespace {

// Characters, not bytes or UTF-16 units: a code of five Chinese characters is five long.
bool fiveCharacters(const QString& text) {
    // toUcs4 counts code points, so a character outside the basic plane counts once, where
    // QString::size would count it twice.
    return text.toUcs4().size() == 5;
}

} // namespace

DepartmentRefusal departmentRefusal(const QString& code, const QString& name) {
    // An empty code is reported as missing before its length is tested.
    if (code.isEmpty())
        return DepartmentRefusal::NoCode;
    if (!fiveCharacters(code))
        return DepartmentRefusal::CodeNotFiveCharacters;
    if (name.isEmpty())
        return DepartmentRefusal::NoName;
    return DepartmentRefusal::None;
}

StaffRefusal staffRefusal(const QString& department, const QString& name, const QString& post,
                          const QString& code) {
    if (department.isEmpty())
        return StaffRefusal::NoDepartment;
    if (name.isEmpty())
        return StaffRefusal::NoName;
    if (post.isEmpty())
        return StaffRefusal::NoPost;
    // Example: " Z0001 " trims to "Z0001", five characters, and passes.
    if (!fiveCharacters(db::vbTrim(code)))
        return StaffRefusal::CodeNotFiveCharacters;
    return StaffRefusal::None;
}

bool unitRefused(const QString& code, const QString& name) {
    return code.isEmpty() || name.isEmpty();
}

bool registrationRefused(const QString& factoryName) {
    return factoryName.isEmpty();
}

} // namespace masterdata
