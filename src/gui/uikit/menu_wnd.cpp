/*
 * Reads a menu layout file into a tree of MenuEntry values and builds a QMenu from it, with one
 * action or sub-menu per entry. Create finds the file in the skin folders and parses it with
 * LayoutParser, first closing the open menu. It records the new menu in g_open_menu, so Current
 * and CloseCurrent act on one menu at a time. Each item's action posts kMsgMenuCommand with its
 * name to the receiver when chosen. FindItem and AddItem find sub-menus by those same object
 * names, and a menu deletes itself once it hides.
 */
#include "uikit/menu_wnd.h"

#include "uikit/app_message.h"
#include "uikit/language.h"
#include "uikit/skin_image.h"
#include "uikit/skin_loader.h"

#include <QFile>
#include <QIcon>
#include <QSet>
#include <QXmlStreamReader>

namespace mousecfg {
namespace {

// The menu Create made last. QPointer turns null when that menu is deleted, so Current never hands
// out a deleted menu.
QPointer<CMenuWnd> g_open_menu;

// Parses one layout. names_ is shared by every level of ReadEntries, so an item name must be
// unique across the whole file, nested sub-menus included.
class LayoutParser {
  public:
    LayoutParser(const QString& path, QIODevice* device) : path_(path), xml_(device) {}

    // The root must be <Menu>; its children are read recursively, and the first error ends
    // parsing.
    Result<QList<MenuEntry>> Parse() {
        if (!xml_.readNextStartElement() || xml_.name() != u"Menu")
            return Fail(QStringLiteral("the root element must be <Menu>"));
        QList<MenuEntry> entries;
        if (!ReadEntries(entries))
            return Error{error_.toStdString()};
        return entries;
    }

  private:
    // Builds an error right away, for use before any recursion has started.
    Error Fail(const QString& what) {
        return Error{QStringLiteral("%1 line %2: %3")
                         .arg(path_)
                         .arg(xml_.lineNumber())
                         .arg(what)
                         .toStdString()};
    }
    // Stores the message and returns false, so nested ReadEntries calls can unwind with a bool;
    // Parse turns error_ into the Error.
    bool Stop(const QString& what) {
        error_ = QStringLiteral("%1 line %2: %3").arg(path_).arg(xml_.lineNumber()).arg(what);
        return false;
    }

    // Reads the children of the current element until its end tag, where readNextStartElement
    // returns false. Separators need no name and take no part in the duplicate check.
    bool ReadEntries(QList<MenuEntry>& entries) {
        while (xml_.readNextStartElement()) {
            MenuEntry entry;
            const auto attributes = xml_.attributes();
            entry.name = attributes.value(QLatin1String("name")).toString();
            entry.text = attributes.value(QLatin1String("text")).toString();
            entry.icon = attributes.value(QLatin1String("icon")).toString();
            if (xml_.name() == u"Separator") {
                entry.kind = MenuEntry::Kind::Separator;
                // Skips anything inside the element, so the reader stands after its end tag.
                xml_.skipCurrentElement();
            } else if (xml_.name() == u"Item" || xml_.name() == u"Menu") {
                if (entry.name.isEmpty())
                    return Stop(QStringLiteral("<%1> without a name").arg(xml_.name()));
                if (names_.contains(entry.name))
                    return Stop(QStringLiteral("duplicate item name \"%1\"").arg(entry.name));
                names_.insert(entry.name);
                if (xml_.name() == u"Menu") {
                    entry.kind = MenuEntry::Kind::SubMenu;
                    // The recursion consumes the nested <Menu> up to its end tag; its items fill
                    // entry.children.
                    if (!ReadEntries(entry.children))
                        return false;
                } else {
                    xml_.skipCurrentElement();
                }
            } else {
                return Stop(QStringLiteral("unknown element <%1>").arg(xml_.name()));
            }
            entries.append(std::move(entry));
        }
        // Tells a malformed document apart from the normal end of the children.
        if (xml_.hasError())
            return Stop(xml_.errorString());
        return true;
    }

    QString path_;
    QXmlStreamReader xml_;
    QSet<QString> names_;
    QString error_;
};

} // namespace

// An unreadable file is reported with its path and the system reason, but with no line.
Result<QList<MenuEntry>> ParseMenuLayout(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{
            QStringLiteral("menu layout %1: %2").arg(path, file.errorString()).toStdString()};
    return LayoutParser(path, &file).Parse();
}

CMenuWnd::CMenuWnd(QString layout_file, QObject* receiver)
    : layout_file_(std::move(layout_file)), receiver_(receiver) {
    setObjectName(layout_file_);
    // A closed menu is gone, like its window was.
    connect(this, &QMenu::aboutToHide, this, &QObject::deleteLater);
}

Result<CMenuWnd*> CMenuWnd::Create(const QString& layout_file, QObject* receiver) {
    // Closed before the file is looked up, so a failed Create also leaves no menu open.
    CloseCurrent();
    const QString path = FindSkinFile(layout_file);
    if (path.isEmpty())
        return Error{QStringLiteral("menu layout %1 not found").arg(layout_file).toStdString()};
    auto entries = ParseMenuLayout(path);
    if (!entries)
        return Error{entries.error()};
    // Has no parent; it is freed by deleteLater, either on hide (see the constructor) or in
    // CloseCurrent.
    auto* menu = new CMenuWnd(layout_file, receiver);
    menu->Fill(menu, *entries);
    g_open_menu = menu;
    return menu;
}

Result<CMenuWnd*> CMenuWnd::Open(const QString& layout_file, QObject* receiver, QPoint pos,
                                 Qt::Alignment align) {
    auto menu = Create(layout_file, receiver);
    if (menu)
        (*menu)->Popup(pos, align);
    return menu;
}

CMenuWnd* CMenuWnd::Current() {
    return g_open_menu.data();
}

void CMenuWnd::CloseCurrent() {
    if (!g_open_menu)
        return;
    CMenuWnd* menu = g_open_menu.data();
    g_open_menu = nullptr;
    menu->hide();
    menu->deleteLater();
}

void CMenuWnd::Fill(QMenu* menu, const QList<MenuEntry>& entries) {
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        // A menu reads "&" as the mark of a shortcut letter; show it as written.
        const QString text = ResolveSkinText(entry.text.isEmpty() ? entry.name : entry.text)
                                 .replace(u'&', QStringLiteral("&&"));
        // With no text, the name is shown: name "dpi_up" without text shows "dpi_up", since a text
        // without "@" stays as written. The sub-menu's action takes the entry name so that
        // FindItem, and through it AddItem, can find it.
        if (entry.kind == MenuEntry::Kind::SubMenu) {
            QMenu* sub = menu->addMenu(text);
            sub->menuAction()->setObjectName(entry.name);
            if (!entry.icon.isEmpty())
                sub->setIcon(QIcon(SkinPixmap(entry.icon)));
            Fill(sub, entry.children);
            continue;
        }
        QAction* action = MakeItem(menu, entry.name, text);
        if (!entry.icon.isEmpty())
            action->setIcon(QIcon(SkinPixmap(entry.icon)));
    }
}

// The lambda keeps its own copy of the name. The connection's context is this menu, so it ends
// when the menu is destroyed.
QAction* CMenuWnd::MakeItem(QMenu* menu, const QString& name, const QString& shown_text) {
    QAction* action = menu->addAction(shown_text);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, name] {
        PostAppMessageTo(receiver_, {kMsgMenuCommand, 0, 0, name});
    });
    return action;
}

// An empty sub_menu means the top level. A name that belongs to a plain item has no menu(), so the
// call returns null. The text is escaped like layout texts but is never resolved as a key.
QAction* CMenuWnd::AddItem(const QString& sub_menu, const QString& name, const QString& text) {
    QMenu* menu = this;
    if (!sub_menu.isEmpty()) {
        QAction* holder = FindItem(sub_menu);
        menu = holder ? holder->menu() : nullptr;
    }
    if (!menu)
        return nullptr;
    return MakeItem(menu, name, QString(text).replace(u'&', QStringLiteral("&&")));
}

// Moves the anchor so that the named corner lands on pos. For example, with a sizeHint of 120x80,
// pos (500,400) and AlignRight|AlignBottom, the menu pops up at (380,320).
void CMenuWnd::Popup(QPoint pos, Qt::Alignment align) {
    const QSize size = sizeHint();
    if (align & Qt::AlignRight)
        pos.rx() -= size.width();
    if (align & Qt::AlignBottom)
        pos.ry() -= size.height();
    popup(pos);
}

// Counts only this menu's own actions; a sub-menu counts once through its menu action, and its
// items are not counted.
int CMenuWnd::TopLevelItemCount() const {
    int count = 0;
    for (QAction* action : actions())
        if (!action->isSeparator() && action->isVisible())
            ++count;
    return count;
}

// findChildren searches recursively, so items inside sub-menus are found too; the first match is
// returned.
QAction* CMenuWnd::FindItem(const QString& name) const {
    for (QAction* action : findChildren<QAction*>())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

} // namespace mousecfg
