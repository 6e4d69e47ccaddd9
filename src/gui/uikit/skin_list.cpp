/*
 * Extends QListWidget with rows that are either plain text items or widgets loaded from an item
 * skin and placed with setItemWidget, each row addressed by index. A row's background picture is
 * stored as item data under a private role. The delegate set in the constructor paints that
 * picture after the default drawing, above the selection fill.
 */
#include "uikit/skin_list.h"

#include "uikit/skin_image.h"
#include "uikit/skin_loader.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace mousecfg {
namespace {

// A private data role holding the picture attribute string, which the delegate reads back.
constexpr int kImageRole = Qt::UserRole + 40;

// Draws the row as usual, then its background picture on top of the
// selection fill (under any row controls).
class RowImageDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (auto image = ParseImageAttr(index.data(kImageRole).toString()))
            PaintSkinImage(*painter, *image, option.rect);
    }
};

} // namespace

CList::CList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new RowImageDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows carry their own height hints, so item sizes are allowed to differ.
    setUniformItemSizes(false);
}

int CList::AddTextRow(const QString& text, int height) {
    auto* item = new QListWidgetItem(text, this);
    item->setSizeHint(QSize(0, height));
    // The new item is appended, so its index is count() - 1.
    return count() - 1;
}

Result<int> CList::AddSkinRow(const QString& item_skin, int height) {
    // Loaded with no parent; setItemWidget then places the widget in the list.
    auto loaded = LoadSkin(item_skin, nullptr);
    if (!loaded)
        return Error{loaded.error()};
    QWidget* row = *loaded;
    // Made translucent so the selection fill and the row picture show through the row widget.
    row->setAttribute(Qt::WA_TranslucentBackground);
    auto* item = new QListWidgetItem(this);
    item->setSizeHint(QSize(0, height));
    setItemWidget(item, row);
    return count() - 1;
}

QWidget* CList::RowWidget(int row) const {
    // item() gives null for an out-of-range row. This and the other accessors then return null or
    // empty, or do nothing.
    QListWidgetItem* it = item(row);
    return it ? itemWidget(it) : nullptr;
}

QWidget* CList::RowControl(int row, const QString& name) const {
    QWidget* widget = RowWidget(row);
    if (!widget)
        return nullptr;
    // The row widget can itself be the named control.
    if (widget->objectName() == name)
        return widget;
    return widget->findChild<QWidget*>(name);
}

void CList::SetRowText(int row, const QString& text) {
    if (QListWidgetItem* it = item(row))
        it->setText(text);
}

QString CList::RowText(int row) const {
    QListWidgetItem* it = item(row);
    return it ? it->text() : QString();
}

void CList::SetRowImage(int row, const QString& image_attr) {
    if (QListWidgetItem* it = item(row))
        it->setData(kImageRole, image_attr.isEmpty() ? QVariant() : QVariant(image_attr));
}

QString CList::RowImage(int row) const {
    QListWidgetItem* it = item(row);
    return it ? it->data(kImageRole).toString() : QString();
}

void CList::RemoveRow(int row) {
    // takeItem hands ownership of the item back, so it is deleted here. An out-of-range row gives
    // null, and deleting null does nothing.
    delete takeItem(row);
}

void CList::RemoveAll() {
    clear();
}

void CList::SelectRow(int row) {
    // setCurrentRow emits currentRowChanged, which NotifyHub's row wiring reports as itemselect.
    setCurrentRow(row);
    if (QListWidgetItem* it = item(row))
        scrollToItem(it);
}

} // namespace mousecfg
