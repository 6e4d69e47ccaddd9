#include "macros/macro_page.h"
#include "pagekit/setting_page.h"

namespace mousecfg {

// The pages' contents come with their own parts; until then every container
// is a page that reacts to nothing.
SettingPages MakeSettingPages() {
    SettingPages pages;
    for (auto& page : pages)
        page = std::make_unique<CSettingPage>();
    pages[static_cast<std::size_t>(PageId::Macro)] = std::make_unique<CMacroPage>();
    return pages;
}

} // namespace mousecfg
