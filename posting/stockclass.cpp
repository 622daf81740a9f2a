/*
 * Builds the four stock classes once, each with its totals table and its key and insert column
 * lists, and returns references to those shared objects.
 */
#include "posting/stockclass.h"

namespace posting {
namespace {

StockClass make(StockClassCode code, const QString& table, bool colour, bool goodsType) {
    // Key order is cpbh, cplb, gg, yanse when the class has a colour, then caizh, dw, ckmc, cpmc.
    // The insert list holds the same columns in another order and adds sl, kcsx and kcxx.
    QStringList key{"cpbh", "cplb", "gg"};
    if (colour)
        key << "yanse";
    key << "caizh"
        << "dw"
        << "ckmc"
        << "cpmc";
    QStringList insert{"cpbh", "cpmc", "gg", "caizh"};
    if (colour)
        insert << "yanse";
    insert << "cplb"
           << "dw"
           << "sl"
           << "kcsx"
           << "kcxx"
           << "ckmc";
    // Only the defective class is made with goodsType set, so only its two lists end with cp_lx.
    if (goodsType) {
        key << "cp_lx";
        insert << "cp_lx";
    }
    return {code, table, colour, goodsType, key, insert};
}

} // namespace

const StockClass& stockClass(StockClassCode code) {
    // These are function-local statics, built on the first call and then shared by every caller.
    static const StockClass finished = make(StockClassCode::Finished, "ck_cp_hzk", true, false);
    static const StockClass semiFinished = make(StockClassCode::SemiFinished, "ck_bcp_hzk", false, false);
    static const StockClass rawMaterial = make(StockClassCode::RawMaterial, "ck_yl_hzk", true, false);
    static const StockClass defective = make(StockClassCode::Defective, "ck_ccp_hzk", true, true);
    switch (code) {
    case StockClassCode::Finished:
        return finished;
    case StockClassCode::SemiFinished:
        return semiFinished;
    case StockClassCode::RawMaterial:
        return rawMaterial;
    case StockClassCode::Defective:
        // Defective leaves the switch, and so does any value outside the enum; both get the
        // defective class.
        break;
    }
    return defective;
}

} // namespace posting
