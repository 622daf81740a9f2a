#pragma once

#include <QString>

namespace masterdata {

// What confirm refuses of a department, a staff member, a unit or the factory registration: the first of
// the window's checks that the texts typed into its boxes fail, in the order the window checks them.

enum class DepartmentRefusal { None, NoCode, CodeNotFiveCharacters, NoName };
DepartmentRefusal departmentRefusal(const QString& code, const QString& name);

enum class StaffRefusal { None, NoDepartment, NoName, NoPost, CodeNotFiveCharacters };
// The staff code is counted without the blanks around it; the other texts count as typed.
StaffRefusal staffRefusal(const QString& department, const QString& name, const QString& post,
                          const QString& code);

// A unit needs a code and a name.
bool unitRefused(const QString& code, const QString& name);

// The registration needs the factory's name.
bool registrationRefused(const QString& factoryName);

} // namespace masterdata
