#include "pagekit/setting_page.h"
#include "pages/button_page.h"

namespace mousecfg {

// The pages' contents come with their own parts; until then every container
// is a page that reacts to nothing.
SettingPages MakeSettingPages() {
    SettingPages pages;
    for (auto& page : pages)
        page = std::make_unique<CSettingPage>();
    pages[static_cast<std::size_t>(PageId::Button)] = std::make_unique<CButtonPage>();
    return pages;
}

} // namespace mousecfg
