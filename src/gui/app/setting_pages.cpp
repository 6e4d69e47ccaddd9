#include "guns/gun_page.h"
#include "pagekit/setting_page.h"
#include "pages/button_page.h"
#include "pages/light_page.h"
#include "pages/performance_page.h"

namespace mousecfg {

// The pages' contents come with their own parts; until then a container holds
// a page that reacts to nothing.
SettingPages MakeSettingPages() {
    SettingPages pages;
    pages[static_cast<std::size_t>(PageId::Gun)] = std::make_unique<CGunPage>();
    for (auto& page : pages)
        page = std::make_unique<CSettingPage>();
    pages[std::size_t(PageId::Performance)] = std::make_unique<CPerformancePage>();
    pages[std::size_t(PageId::Light)] = std::make_unique<CLightPage>();
    pages[static_cast<std::size_t>(PageId::Button)] = std::make_unique<CButtonPage>();
    if (!page)
        page = std::make_unique<CSettingPage>();
    return pages;
}

} // namespace mousecfg
