#include "guns/gun_page.h"
#include "pagekit/setting_page.h"
#include "pages/button_page.h"
#include "pages/light_page.h"
#include "pages/performance_page.h"

namespace mousecfg {

// The pages of this build; a container without a page of its own holds one
// that reacts to nothing.
SettingPages MakeSettingPages() {
    SettingPages pages;
    pages[static_cast<std::size_t>(PageId::Button)] = std::make_unique<CButtonPage>();
    pages[static_cast<std::size_t>(PageId::Performance)] = std::make_unique<CPerformancePage>();
    pages[static_cast<std::size_t>(PageId::Light)] = std::make_unique<CLightPage>();
    pages[static_cast<std::size_t>(PageId::Gun)] = std::make_unique<CGunPage>();
    for (auto& page : pages)
        if (!page)
            page = std::make_unique<CSettingPage>();
    return pages;
}

} // namespace mousecfg
