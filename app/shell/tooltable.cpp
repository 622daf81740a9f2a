/*
 * Two constant tables describe the main window's bands and tools, and buildBands turns them into a
 * bands::ActiveBar. It first adds every band, then adds each tool to the band it names. The order
 * of each table matters: a child band's parent has to come before it, and tools appear in each
 * band in table order. findTool and findBand search the tables linearly by exact name. lookUp and
 * bandOf reach a built tool through its band, going through the parent for a child band, and give
 * nullptr when any step is missing.
 */
#include "app/shell/tooltable.h"

#include "app/bands/activebar.h"

#include <array>

namespace shell {
namespace {

using bands::BandKind;
using K = bands::ToolKind;
using C = Command;

// Band2, Band7 and Band3 are the pop-ups the menu bar's headers open; the three ChildBands hang
// under Band6, which buildBands looks up by name, so Band6 has to come before them.
constexpr std::array bands{
    BandDesign{"Band1", BandKind::MenuBar, "", nullptr},
    BandDesign{"Band2", BandKind::Popup, "【产品仓库管理】", nullptr},
    BandDesign{"Band7", BandKind::Popup, "【原材料残次品库】", nullptr},
    BandDesign{"Band3", BandKind::Popup, "【系统帮助信息】", nullptr},
    BandDesign{"Band4", BandKind::Toolbar, "", nullptr},
    BandDesign{"Band5", BandKind::StatusBar, "", nullptr},
    BandDesign{"Band6", BandKind::SideBar, "", nullptr},
    BandDesign{"ChildBand1", BandKind::ChildBand, "产品仓库", "Band6"},
    BandDesign{"ChildBand2", BandKind::ChildBand, "材料仓库", "Band6"},
    BandDesign{"ChildBand3", BandKind::ChildBand, "系统设置", "Band6"},
};

constexpr std::array tools{
    ToolDesign{"Tool2", "Band1", K::Separator, "", 0, C::None, nullptr},
    ToolDesign{"Tool0", "Band1", K::PopupHeader, "【产品仓库管理】", 0, C::None, "Band2"},
    ToolDesign{"Tool53", "Band1", K::Separator, "", 0, C::None, nullptr},
    ToolDesign{"Tool52", "Band1", K::PopupHeader, "【原材料残次品库】", 0, C::None, "Band7"},
    ToolDesign{"Tool3", "Band1", K::Separator, "", 0, C::None, nullptr},
    ToolDesign{"Tool1", "Band1", K::PopupHeader, "【系统帮助信息】", 0, C::None, "Band3"},

    ToolDesign{"Tool4", "Band2", K::Button, "成品入库统计", 13, C::OpenWindow, "Ck_CpRk_CxTjB"},
    ToolDesign{"Tool5", "Band2", K::Button, "成品出库统计", 14, C::OpenWindow, "YY_CpCk_CxTjB"},
    ToolDesign{"Tool10", "Band2", K::Separator, "", 0, C::None, nullptr},
    ToolDesign{"Tool41", "Band2", K::Button, "半成品入库统计", 15, C::OpenWindow, "Ck_BcPrK_CxTjB"},
    ToolDesign{"Tool66", "Band2", K::Button, "半成品出库统计", 16, C::OpenWindow, "YY_BcpcK_cxTjB"},

    ToolDesign{"Tool67", "Band7", K::Button, "原材料入库统计", 17, C::OpenWindow, "Ck_yLrK_CxTjB"},
    ToolDesign{"Tool68", "Band7", K::Button, "原材料出库统计", 18, C::OpenWindow, "YY_yLcK_CxTjB"},
    ToolDesign{"Tool69", "Band7", K::Separator, "", 0, C::None, nullptr},
    ToolDesign{"Tool70", "Band7", K::Button, "残次品入库统计", 19, C::OpenWindow, "Ck_CcpRk_CxtJb"},
    ToolDesign{"Tool71", "Band7", K::Button, "残次品出库统计", 20, C::OpenWindow, "YY_CcPcK_CxTjB"},

    ToolDesign{"Tool42", "Band3", K::Button, "系统备份与恢复", 0, C::OpenWindow, "sYS_ReS_BaK"},
    ToolDesign{"Tool6", "Band3", K::Button, "服务器连接设置", 0, C::OpenWindow, "frmODBCLogon"},
    ToolDesign{"Tool7", "Band3", K::Button, "版本信息", 0, C::OpenWindow, "frmSplash"},
    ToolDesign{"Tool11", "Band3", K::Separator, "", 0, C::None, nullptr},
    ToolDesign{"Tool8", "Band3", K::Button, "退出系统", 0, C::ExitQuestion, nullptr},

    ToolDesign{"Tool20", "Band4", K::Button, "数据整理", 0, C::OpenWindow, "Sys_XTYh"},
    ToolDesign{"Tool30", "Band4", K::Separator, "", 0, C::None, nullptr},
    ToolDesign{"Tool21", "Band4", K::Button, "版本信息", 0, C::OpenWindow, "frmSplash"},
    ToolDesign{"Tool31", "Band4", K::Separator, "", 0, C::None, nullptr},
    ToolDesign{"Tool22", "Band4", K::Button, "系统说明", 0, C::Welcome, nullptr},
    ToolDesign{"Tool43", "Band4", K::Separator, "", 0, C::None, nullptr},
    ToolDesign{"Tool23", "Band4", K::Button, "退出系统", 0, C::ExitQuestion, nullptr},
    ToolDesign{"Tool65", "Band4", K::Label, "", 0, C::None, nullptr},
    ToolDesign{"Tool39", "Band4", K::Label, "", 0, C::None, nullptr},

    ToolDesign{"Tool38", "Band5", K::Label, "", 0, C::None, nullptr},
    ToolDesign{"Tool37", "Band5", K::Separator, "", 0, C::None, nullptr},
    ToolDesign{"Tool35", "Band5", K::Label, "2004-03-09", 0, C::None, nullptr},
    ToolDesign{"Tool40", "Band5", K::Label, "Num Lock", 0, C::None, nullptr},

    ToolDesign{"Tool44", "ChildBand1", K::Button, "成品入库", 1, C::OpenWindow, "CK_cprk_Djb"},
    ToolDesign{"Tool45", "ChildBand1", K::Button, "成品出库", 2, C::OpenWindow, "CK_CpCk_DjB"},
    ToolDesign{"Tool46", "ChildBand1", K::Button, "半成品入库", 3, C::OpenWindow, "Ck_BcPRk_DjB"},
    ToolDesign{"Tool47", "ChildBand1", K::Button, "半成品出库", 4, C::OpenWindow, "CK_BCpCk_DjB"},
    ToolDesign{"Tool49", "ChildBand1", K::Button, "成品库存", 5, C::OpenWindow, "Ck_CP_KcTjB"},
    ToolDesign{"Tool50", "ChildBand1", K::Button, "半成品库存", 6, C::OpenWindow, "Ck_BcP_kcTjB"},

    ToolDesign{"Tool48", "ChildBand2", K::Button, "原材料入库", 7, C::OpenWindow, "CK_YlRk_DjB"},
    ToolDesign{"Tool60", "ChildBand2", K::Button, "原材料出库", 8, C::OpenWindow, "CK_YLcK_dJB"},
    ToolDesign{"Tool61", "ChildBand2", K::Button, "残次品入库", 9, C::OpenWindow, "Ck_CcPrK_DjB"},
    ToolDesign{"Tool62", "ChildBand2", K::Button, "残次品出库", 10, C::OpenWindow, "Ck_CcPcK_DjB"},
    ToolDesign{"Tool63", "ChildBand2", K::Button, "原材料库存", 11, C::OpenWindow, "Ck_YLKc_TjB"},
    ToolDesign{"Tool64", "ChildBand2", K::Button, "残次品库存", 12, C::OpenWindow, "CK_CcP_KcTjB"},

    ToolDesign{"Tool51", "ChildBand3", K::Button, "工厂资料", 21, C::OpenWindow, "Sys_YYsz"},
    ToolDesign{"Tool54", "ChildBand3", K::Button, "仓库资料", 22, C::OpenWindow, "sys_bmsz"},
    ToolDesign{"Tool55", "ChildBand3", K::Button, "商品资料", 28, C::OpenWindow, "yy_cpbj"},
    ToolDesign{"Tool56", "ChildBand3", K::Button, "物料资料", 29, C::OpenWindow, "sYs_YlMC"},
    ToolDesign{"Tool57", "ChildBand3", K::Button, "计量单位", 23, C::OpenWindow, "sys_JLDW"},
    ToolDesign{"Tool58", "ChildBand3", K::Button, "工作人员", 24, C::OpenWindow, "sys_gzry"},
    ToolDesign{"Tool59", "ChildBand3", K::Button, "权限设置", 25, C::OpenWindow, "sys_QXSZ"},
};

} // namespace

namespace {

// A band by name, child bands reached through their parent.
bands::Band* bandOf(const bands::ActiveBar& bar, const QString& name) {
    // Only names in the bands table are found, even if the bar holds a band of that name added
    // some other way.
    const BandDesign* design = findBand(name);
    if (!design)
        return nullptr;
    if (!design->parent)
        return bar.band(name);
    bands::Band* parent = bar.band(QLatin1String(design->parent));
    return parent ? parent->childBand(name) : nullptr;
}

} // namespace

// A view over a static constexpr array, valid for the whole program.
std::span<const ToolDesign> toolTable() {
    return tools;
}

// Returns the first entry whose name matches; names are plain ASCII, so comparing through
// QLatin1String is exact.
const ToolDesign* findTool(const QString& name) {
    for (const ToolDesign& design : tools)
        if (name == QLatin1String(design.name))
            return &design;
    return nullptr;
}

const BandDesign* findBand(const QString& name) {
    for (const BandDesign& design : bands)
        if (name == QLatin1String(design.name))
            return &design;
    return nullptr;
}

void buildBands(bands::ActiveBar& bar) {
    for (const BandDesign& design : bands) {
        // Captions are UTF-8 literals holding Chinese text, so they go through fromUtf8, while
        // names stay ASCII as QLatin1String.
        const QString caption = QString::fromUtf8(design.caption);
        // The parent band is used without a null check, which is why a child band must follow its
        // parent in the table.
        if (design.parent)
            bar.band(QLatin1String(design.parent))->addChildBand(QLatin1String(design.name), caption);
        else
            bar.addBand(QLatin1String(design.name), design.kind, caption);
    }
    for (const ToolDesign& design : tools) {
        bands::Tool* tool =
            bandOf(bar, QLatin1String(design.band))
                ->addTool(QLatin1String(design.name), design.kind, QString::fromUtf8(design.caption));
        // For a pop-up header, target names the band it opens, and the header is linked to that
        // band by name.
        if (design.kind == bands::ToolKind::PopupHeader)
            tool->setPopupBand(QLatin1String(design.target));
    }
}

// For Tool44, findBand finds ChildBand1 with parent Band6, so the path is bar.band("Band6"), then
// childBand("ChildBand1"), then tool("Tool44"); a missing band at either step gives nullptr.
bands::Tool* lookUp(const bands::ActiveBar& bar, const ToolDesign& design) {
    bands::Band* owner = bandOf(bar, QLatin1String(design.band));
    return owner ? owner->tool(QLatin1String(design.name)) : nullptr;
}

} // namespace shell
