/*
 * Builds the array of setting pages, one new page object per PageId slot.
 */
#include "guns/gun_page.h"
#include "macros/macro_page.h"
#include "pagekit/setting_page.h"
#include "pages/button_page.h"
#include "pages/light_page.h"
#include "pages/performance_page.h"

namespace mousecfg {

// The five pages of this build, indexed by PageId.
SettingPages MakeSettingPages() {
    // Each page is placed by its PageId value, so the array order follows the enum, not the order
    // of these lines.
    SettingPages pages;
    pages[static_cast<std::size_t>(PageId::Button)] = std::make_unique<CButtonPage>();
    pages[static_cast<std::size_t>(PageId::Performance)] = std::make_unique<CPerformancePage>();
    pages[static_cast<std::size_t>(PageId::Light)] = std::make_unique<CLightPage>();
    pages[static_cast<std::size_t>(PageId::Macro)] = std::make_unique<CMacroPage>();
    pages[static_cast<std::size_t>(PageId::Gun)] = std::make_unique<CGunPage>();
    return pages;
}

} // namespace mousecfg
