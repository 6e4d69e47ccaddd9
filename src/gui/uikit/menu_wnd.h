#pragma once
// Pop-up menus built from layout files in the skin folder:
//
//   <Menu>
//     <Item name="configuration" text="@configuration_text"/>
//     <Separator/>
//     <Menu name="menu_dpi" text="@menu_dpi_text">      (a sub-menu)
//       <Item name="dpi_up" text="@dpi_up_text" icon="skins/x.png"/>
//     </Menu>
//   </Menu>
//
// `text` is written like skin texts ("@key" is a language key). At most one
// menu window is open at a time; choosing an item posts message 1027 with
// the item's name to the menu's receiver (the main window).

#include "common/result.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>

namespace mousecfg {

struct MenuEntry {
    enum class Kind { Item, Separator, SubMenu };
    Kind kind = Kind::Item;
    QString name;
    QString text;              // as written: "@key" or plain
    QString icon;              // file in the skin folder, optional
    QList<MenuEntry> children; // sub-menu entries
};

// Parses a layout file; fails on a parse error, an unknown element, an item
// without a name, or two items of one name, naming the file and line.
Result<QList<MenuEntry>> ParseMenuLayout(const QString& path);

class CMenuWnd : public QMenu {
    Q_OBJECT

  public:
    // Builds the menu of `layout_file` (closing any menu still open). Its
    // items post 1027 with their name to `receiver`.
    static Result<CMenuWnd*> Create(const QString& layout_file, QObject* receiver);
    // Create, then Popup at `pos` (screen coordinates).
    static Result<CMenuWnd*> Open(const QString& layout_file, QObject* receiver, QPoint pos,
                                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);
    static CMenuWnd* Current();
    static void CloseCurrent();

    // Opens the menu with the corner named by `align` at `pos`.
    void Popup(QPoint pos, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);
    // Adds an item shown as `text` (plain, not a language key) to the end of
    // the sub-menu `sub_menu` (the top level when empty); like the layout's
    // items it posts 1027 with `name`. Null when there is no such sub-menu.
    QAction* AddItem(const QString& sub_menu, const QString& name, const QString& text);
    // The visible items of the top level (sub-menus count, separators don't).
    int TopLevelItemCount() const;
    QAction* FindItem(const QString& name) const;
    QString LayoutFile() const { return layout_file_; }

  private:
    CMenuWnd(QString layout_file, QObject* receiver);
    void Fill(QMenu* menu, const QList<MenuEntry>& entries);
    QAction* MakeItem(QMenu* menu, const QString& name, const QString& shown_text);

    QString layout_file_;
    QPointer<QObject> receiver_;
};

} // namespace mousecfg
