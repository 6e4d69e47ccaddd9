/*
 * Gives a page its own controls by skin name and loads the page's skin file into its container.
 * Both need the container set by SetContext, and give null or an error without it.
 */
#include "pagekit/setting_page.h"

#include "uikit/skin_loader.h"

#include <QVBoxLayout>

namespace mousecfg {

QWidget* CSettingPage::Control(const QString& name) const {
    if (!container_)
        return nullptr;
    if (container_->objectName() == name)
        return container_;
    return container_->findChild<QWidget*>(name);
}

Status CSettingPage::LoadPageSkin(const QString& skin_file) {
    if (!container_)
        return Error{"the page has no container in the window's skin"};
    auto root = LoadSkin(skin_file, container_);
    if (!root)
        return Error{root.error()};
    // The container's layout is reused when it has one. Margins are zeroed so the loaded root
    // fills the container.
    auto* layout = container_->layout() ? container_->layout() : new QVBoxLayout(container_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(*root);
    context_->WireControls(*root);
    return {};
}

} // namespace mousecfg
