// The checks of the department, staff, unit and registration windows, without a window: what each
// refuses of the texts typed, in the order the window checks.
#include "masterdata/recordchecks.h"

#include <QtTest>
#include <functional>

using namespace masterdata;
using Check = std::function<int()>;
// Q_DECLARE_METATYPE lets a std::function sit in a QTest data column, so each row carries the call
// itself and one test body serves all four kinds of check.
Q_DECLARE_METATYPE(Check)

class TestRecordChecks : public QObject {
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
};

void TestRecordChecks::refusals_data() {
    QTest::addColumn<Check>("check");
    QTest::addColumn<int>("refusal");
    // Each helper captures the texts by value and defers the call, so the check runs inside
    // refusals() for its own row and not while the table is being built.
    const auto department = [](const QString& code, const QString& name) {
        return Check([=] { return int(departmentRefusal(code, name)); });
    };
    QTest::newRow("department, no code") << department("", "") << int(DepartmentRefusal::NoCode);
    QTest::newRow("department, code of four")
        << department("B001", "") << int(DepartmentRefusal::CodeNotFiveCharacters);
    QTest::newRow("department, code of six")
        << department("B10000", "X") << int(DepartmentRefusal::CodeNotFiveCharacters);
    // Five characters outside the basic plane take ten UTF-16 units, so this row passes only if
    // the code's length is counted in characters, not in QString units.
    QTest::newRow("department, five characters beyond the basic plane")
        << department(QString::fromUcs4(U"𠀀𠀁𠀂𠀃𠀄"), "X") << int(DepartmentRefusal::None);
    QTest::newRow("department, no name") << department("仓库一二三", "") << int(DepartmentRefusal::NoName);
    // Blank texts count as present: only an empty code or an empty name is refused.
    QTest::newRow("department, blanks pass") << department("     ", " ") << int(DepartmentRefusal::None);

    const auto staff = [](const QString& department, const QString& name, const QString& post,
                          const QString& code) {
        return Check([=] { return int(staffRefusal(department, name, post, code)); });
    };
    // With every field empty the refusal reported is the department, and each later row fills one
    // more field, which fixes the order: department, name, post, code.
    QTest::newRow("staff, no department") << staff("", "", "", "") << int(StaffRefusal::NoDepartment);
    QTest::newRow("staff, no name") << staff("一车间", "", "", "") << int(StaffRefusal::NoName);
    QTest::newRow("staff, no post") << staff("一车间", "A", "", "") << int(StaffRefusal::NoPost);
    QTest::newRow("staff, short code")
        << staff("一车间", "A", "B", " Z01 ") << int(StaffRefusal::CodeNotFiveCharacters);
    QTest::newRow("staff, code counted without its blanks")
        << staff("一车间", "A", "B", " Z0001 ") << int(StaffRefusal::None);
    QTest::newRow("staff, blanks pass") << staff(" ", " ", " ", "Z0010") << int(StaffRefusal::None);

    const auto unit = [](const QString& code, const QString& name) {
        return Check([=] { return int(unitRefused(code, name)); });
    };
    // unitRefused and registrationRefused give a yes or no rather than a reason, so these rows
    // expect 1 for refused and 0 for accepted.
    QTest::newRow("unit, no name") << unit("J0003", "") << 1;
    QTest::newRow("unit, no code") << unit("", "kg") << 1;
    QTest::newRow("unit, a blank name") << unit("J0003", " ") << 0;

    const auto registration = [](const QString& name) {
        return Check([=] { return int(registrationRefused(name)); });
    };
    QTest::newRow("registration, no name") << registration("") << 1;
    QTest::newRow("registration, a blank name") << registration(" ") << 0;
}

void TestRecordChecks::refusals() {
    QFETCH(Check, check);
    QFETCH(int, refusal);
    // Both sides are ints, so every refusal enumeration and both flags fit the one column.
    QCOMPARE(check(), refusal);
}

QTEST_MAIN(TestRecordChecks)
#include "tst_recordchecks.moc"
