#include "app/shell/tooltable.h"

#include "app/bands/activebar.h"

#include <array>

namespace shell {
namespace {

using bands::BandKind;
using K = bands::ToolKind;
using C = Command;

constexpr std::array bands{
    BandEntry{"Band1", BandKind::MenuBar, "", nullptr},
    BandEntry{"Band2", BandKind::Popup, "【产品仓库管理】", nullptr},
    BandEntry{"Band7", BandKind::Popup, "【原材料残次品库】", nullptr},
    BandEntry{"Band3", BandKind::Popup, "【系统帮助信息】", nullptr},
    BandEntry{"Band4", BandKind::Toolbar, "", nullptr},
    BandEntry{"Band5", BandKind::StatusBar, "", nullptr},
    BandEntry{"Band6", BandKind::SideBar, "", nullptr},
    BandEntry{"ChildBand1", BandKind::ChildBand, "产品仓库", "Band6"},
    BandEntry{"ChildBand2", BandKind::ChildBand, "材料仓库", "Band6"},
    BandEntry{"ChildBand3", BandKind::ChildBand, "系统设置", "Band6"},
};

constexpr std::array tools{
    ToolEntry{"Tool2", "Band1", K::Separator, "", 0, C::None, nullptr},
    ToolEntry{"Tool0", "Band1", K::PopupHeader, "【产品仓库管理】", 0, C::None, "Band2"},
    ToolEntry{"Tool53", "Band1", K::Separator, "", 0, C::None, nullptr},
    ToolEntry{"Tool52", "Band1", K::PopupHeader, "【原材料残次品库】", 0, C::None, "Band7"},
    ToolEntry{"Tool3", "Band1", K::Separator, "", 0, C::None, nullptr},
    ToolEntry{"Tool1", "Band1", K::PopupHeader, "【系统帮助信息】", 0, C::None, "Band3"},

    ToolEntry{"Tool4", "Band2", K::Button, "成品入库统计", 13, C::OpenWindow, "Ck_CpRk_CxTjB"},
    ToolEntry{"Tool5", "Band2", K::Button, "成品出库统计", 14, C::OpenWindow, "YY_CpCk_CxTjB"},
    ToolEntry{"Tool10", "Band2", K::Separator, "", 0, C::None, nullptr},
    ToolEntry{"Tool41", "Band2", K::Button, "半成品入库统计", 15, C::OpenWindow, "Ck_BcPrK_CxTjB"},
    ToolEntry{"Tool66", "Band2", K::Button, "半成品出库统计", 16, C::OpenWindow, "YY_BcpcK_cxTjB"},

    ToolEntry{"Tool67", "Band7", K::Button, "原材料入库统计", 17, C::OpenWindow, "Ck_yLrK_CxTjB"},
    ToolEntry{"Tool68", "Band7", K::Button, "原材料出库统计", 18, C::OpenWindow, "YY_yLcK_CxTjB"},
    ToolEntry{"Tool69", "Band7", K::Separator, "", 0, C::None, nullptr},
    ToolEntry{"Tool70", "Band7", K::Button, "残次品入库统计", 19, C::OpenWindow, "Ck_CcpRk_CxtJb"},
    ToolEntry{"Tool71", "Band7", K::Button, "残次品出库统计", 20, C::OpenWindow, "YY_CcPcK_CxTjB"},

    ToolEntry{"Tool42", "Band3", K::Button, "系统备份与恢复", 0, C::OpenWindow, "sYS_ReS_BaK"},
    ToolEntry{"Tool6", "Band3", K::Button, "服务器连接设置", 0, C::OpenWindow, "frmODBCLogon"},
    ToolEntry{"Tool7", "Band3", K::Button, "版本信息", 0, C::OpenWindow, "frmSplash"},
    ToolEntry{"Tool11", "Band3", K::Separator, "", 0, C::None, nullptr},
    ToolEntry{"Tool8", "Band3", K::Button, "退出系统", 0, C::ExitQuestion, nullptr},

    ToolEntry{"Tool20", "Band4", K::Button, "数据整理", 0, C::OpenWindow, "Sys_XTYh"},
    ToolEntry{"Tool30", "Band4", K::Separator, "", 0, C::None, nullptr},
    ToolEntry{"Tool21", "Band4", K::Button, "版本信息", 0, C::OpenWindow, "frmSplash"},
    ToolEntry{"Tool31", "Band4", K::Separator, "", 0, C::None, nullptr},
    ToolEntry{"Tool22", "Band4", K::Button, "系统说明", 0, C::Welcome, nullptr},
    ToolEntry{"Tool43", "Band4", K::Separator, "", 0, C::None, nullptr},
    ToolEntry{"Tool23", "Band4", K::Button, "退出系统", 0, C::ExitQuestion, nullptr},
    ToolEntry{"Tool65", "Band4", K::Label, "", 0, C::None, nullptr},
    ToolEntry{"Tool39", "Band4", K::Label, "", 0, C::None, nullptr},

    ToolEntry{"Tool38", "Band5", K::Label, "", 0, C::None, nullptr},
    ToolEntry{"Tool37", "Band5", K::Separator, "", 0, C::None, nullptr},
    ToolEntry{"Tool35", "Band5", K::Label, "2004-03-09", 0, C::None, nullptr},
    ToolEntry{"Tool40", "Band5", K::Label, "Num Lock", 0, C::None, nullptr},

    ToolEntry{"Tool44", "ChildBand1", K::Button, "成品入库", 1, C::OpenWindow, "CK_cprk_Djb"},
    ToolEntry{"Tool45", "ChildBand1", K::Button, "成品出库", 2, C::OpenWindow, "CK_CpCk_DjB"},
    ToolEntry{"Tool46", "ChildBand1", K::Button, "半成品入库", 3, C::OpenWindow, "Ck_BcPRk_DjB"},
    ToolEntry{"Tool47", "ChildBand1", K::Button, "半成品出库", 4, C::OpenWindow, "CK_BCpCk_DjB"},
    ToolEntry{"Tool49", "ChildBand1", K::Button, "成品库存", 5, C::OpenWindow, "Ck_CP_KcTjB"},
    ToolEntry{"Tool50", "ChildBand1", K::Button, "半成品库存", 6, C::OpenWindow, "Ck_BcP_kcTjB"},

    ToolEntry{"Tool48", "ChildBand2", K::Button, "原材料入库", 7, C::OpenWindow, "CK_YlRk_DjB"},
    ToolEntry{"Tool60", "ChildBand2", K::Button, "原材料出库", 8, C::OpenWindow, "CK_YLcK_dJB"},
    ToolEntry{"Tool61", "ChildBand2", K::Button, "残次品入库", 9, C::OpenWindow, "Ck_CcPrK_DjB"},
    ToolEntry{"Tool62", "ChildBand2", K::Button, "残次品出库", 10, C::OpenWindow, "Ck_CcPcK_DjB"},
    ToolEntry{"Tool63", "ChildBand2", K::Button, "原材料库存", 11, C::OpenWindow, "Ck_YLKc_TjB"},
    ToolEntry{"Tool64", "ChildBand2", K::Button, "残次品库存", 12, C::OpenWindow, "CK_CcP_KcTjB"},

    ToolEntry{"Tool51", "ChildBand3", K::Button, "工厂资料", 21, C::OpenWindow, "Sys_YYsz"},
    ToolEntry{"Tool54", "ChildBand3", K::Button, "仓库资料", 22, C::OpenWindow, "sys_bmsz"},
    ToolEntry{"Tool55", "ChildBand3", K::Button, "商品资料", 28, C::OpenWindow, "yy_cpbj"},
    ToolEntry{"Tool56", "ChildBand3", K::Button, "物料资料", 29, C::OpenWindow, "sYs_YlMC"},
    ToolEntry{"Tool57", "ChildBand3", K::Button, "计量单位", 23, C::OpenWindow, "sys_JLDW"},
    ToolEntry{"Tool58", "ChildBand3", K::Button, "工作人员", 24, C::OpenWindow, "sys_gzry"},
    ToolEntry{"Tool59", "ChildBand3", K::Button, "权限设置", 25, C::OpenWindow, "sys_QXSZ"},
};

} // namespace

namespace {

// A band by name, child bands reached through their parent.
bands::Band* bandOf(const bands::ActiveBar& bar, const QString& name) {
    const BandEntry* entry = findBand(name);
    if (!entry)
        return nullptr;
    if (!entry->parent)
        return bar.band(name);
    bands::Band* parent = bar.band(QLatin1String(entry->parent));
    return parent ? parent->childBand(name) : nullptr;
}

} // namespace

std::span<const ToolEntry> toolTable() {
    return tools;
}

const ToolEntry* findTool(const QString& name) {
    for (const ToolEntry& entry : tools)
        if (name == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

const BandEntry* findBand(const QString& name) {
    for (const BandEntry& entry : bands)
        if (name == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

void buildBands(bands::ActiveBar& bar) {
    for (const BandEntry& entry : bands) {
        const QString caption = QString::fromUtf8(entry.caption);
        if (entry.parent)
            bar.band(QLatin1String(entry.parent))->addChildBand(QLatin1String(entry.name), caption);
        else
            bar.addBand(QLatin1String(entry.name), entry.kind, caption);
    }
    for (const ToolEntry& entry : tools) {
        bands::Tool* tool =
            bandOf(bar, QLatin1String(entry.band))
                ->addTool(QLatin1String(entry.name), entry.kind, QString::fromUtf8(entry.caption));
        if (entry.kind == bands::ToolKind::PopupHeader)
            tool->setPopupBand(QLatin1String(entry.target));
    }
}

bands::Tool* lookUp(const bands::ActiveBar& bar, const ToolEntry& entry) {
    bands::Band* owner = bandOf(bar, QLatin1String(entry.band));
    return owner ? owner->tool(QLatin1String(entry.name)) : nullptr;
}

} // namespace shell
