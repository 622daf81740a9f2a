#include "app/db/statements/sqlfunctions.h"

#include "app/db/statements/dberror.h"
#include "app/db/statements/likepattern.h"
#include "app/db/statements/vbtext.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>
#include <sqlite3.h>
#include <string_view>

namespace db {
namespace {

void sqliteVal(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3_value* arg = argv[0];
    switch (sqlite3_value_type(arg)) {
    case SQLITE_NULL:
        sqlite3_result_double(context, 0.0);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_double(context, sqlite3_value_double(arg));
        return;
    default: {
        // Read in place: the statistics run this on every row's limits.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arg));
        sqlite3_result_double(context, vbValUtf8(text, sqlite3_value_bytes(arg)));
    }
    }
}

void sqliteMatches(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return; // Null, as LIKE gives
    std::string_view texts[2];
    for (int i = 0; i < 2; ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
        texts[i] = std::string_view(text, std::size_t(sqlite3_value_bytes(argv[i])));
    }
    sqlite3_result_int(context, likeMatches(texts[0], texts[1]) ? 1 : 0);
}

// decimal_sum(x): the sum of the values as a clerk adds up their decimal texts (a line shows its quantity to
// fifteen significant digits, db::vbText). A plain running sum drifts (a hundred lines of 0.1 make
// 9.99999999999998) and keeps the binary remainders of its values (0.1 + 0.2 - 0.3 makes 5.6e-17): the sum is
// taken with the Kahan-Babuska-Neumaier compensation, as SQLite 3.43 and later take sum(), and kept to the
// fifteen significant digits of the sum of the values' sizes, finer than which no value's remainder is,
// while that digit is a normal double; sums of sizes too small for one stay as added.
// Null when every value is Null; a text counts as the number it begins with, as in sum().
struct DecimalSum {
    double sum = 0.0;
    double compensation = 0.0;
    double size = 0.0;
    bool counted = false;
};

// 10 to the power n, for every n from a finite double's smallest to its largest decimal exponent, made
// once: a summary asks for one for each of its rows, and std::pow would cost as much as the sum itself.
double powerOfTen(int n) {
    static const std::array<double, 700> powers = [] {
        std::array<double, 700> made{};
        for (int i = 0; i < int(made.size()); ++i)
            made[i] = std::pow(10.0, i - 350);
        return made;
    }();
    return powers[std::clamp(n, -350, 349) + 350];
}

// floor(log10(size)) of a finite size above nought, from its binary exponent.
int decimalExponent(double size) {
    int binary = 0;
    std::frexp(size, &binary);                                         // size = m * 2^binary, 0.5 <= m < 1
    int decimal = int(std::floor((binary - 1) * 0.30102999566398120)); // log10(2): at most one too small
    while (powerOfTen(decimal + 1) <= size)
        ++decimal;
    return decimal;
}

void decimalSumStep(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    auto* state = static_cast<DecimalSum*>(sqlite3_aggregate_context(context, sizeof(DecimalSum)));
    if (!state) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const double value = sqlite3_value_double(argv[0]);
    const double next = state->sum + value;
    state->compensation +=
        std::fabs(state->sum) >= std::fabs(value) ? (state->sum - next) + value : (value - next) + state->sum;
    state->sum = next;
    state->size += std::fabs(value);
    state->counted = true;
}

void decimalSumFinal(sqlite3_context* context) {
    const auto* state = static_cast<DecimalSum*>(sqlite3_aggregate_context(context, 0));
    if (!state || !state->counted) {
        sqlite3_result_null(context);
        return;
    }
    double sum = state->sum + state->compensation;
    if (state->size > 0.0 && std::isfinite(state->size) && std::isfinite(sum)) {
        const double unit = powerOfTen(decimalExponent(state->size) - 14);
        // Below the smallest normal double the unit is nought, or coarser than the digit it stands for:
        // rounding to it would lose the sum or make up a digit, so such a sum stays as added.
        if (std::isnormal(unit))
            sum = std::round(sum / unit) * unit + 0.0; // + 0.0: nought, never -0
    }
    sqlite3_result_double(context, sum);
}

} // namespace

void registerSqlFunctions(sqlite3* connection) {
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function(connection, "val", 1, flags, nullptr, sqliteVal, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_create_function(connection, "matches", 2, flags, nullptr, sqliteMatches, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_create_function(connection, "decimal_sum", 1, flags, nullptr, nullptr, decimalSumStep,
                                decimalSumFinal) != SQLITE_OK)
        throw DbError(tr("无法为数据库登记 val、matches 和 decimal_sum 函数"));
}

} // namespace db
