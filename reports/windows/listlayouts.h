#pragma once

#include "app/report/layout.h"

#include <QString>

namespace reports {

// The statistics and movement list layouts as designed (Ck_CpKc_TjB_Rpt, Ck_BcP_KctJ_Rpt,
// Ck_CcP_KcTj_Rpt, CK_CprK_Hz_Rpt, Ck_BcPrK_Hz_Rpt, Ck_CcPRk_HZ_Rpt, CK_CprK_xxTj_Rpt,
// cK_BcprK_XXtj_Rpt, Ck_CcPrK_XXtJ_RpT; the name in any case): the list page frame, a warehouse group, a
// category (or goods-type) group and the columns. Each call gives a fresh copy, so the texts one print
// sets never reach another. Raises std::out_of_range for any other name.
report::Layout listLayout(const QString& name);

// The name of a layout's number heading ("入库单号" as designed); empty when the layout has none.
QString numberHeadingName(const QString& layoutName);

} // namespace reports
