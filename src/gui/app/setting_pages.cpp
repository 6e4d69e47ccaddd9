#include "guns/gun_page.h"
#include "pagekit/setting_page.h"

namespace mousecfg {

// The pages' contents come with their own parts; until then a container holds
// a page that reacts to nothing.
SettingPages MakeSettingPages() {
    SettingPages pages;
    pages[static_cast<std::size_t>(PageId::Gun)] = std::make_unique<CGunPage>();
    for (auto& page : pages)
        if (!page)
            page = std::make_unique<CSettingPage>();
    return pages;
}

} // namespace mousecfg
