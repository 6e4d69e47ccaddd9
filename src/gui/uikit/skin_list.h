#pragma once
// A list of rows: plain text rows, or rows built from an item skin
// ("macrolistitem.xml") whose labels are found by name. A row may carry a
// background picture (the lock mark). Choosing a row reports "itemselect".

#include "common/result.h"

#include <QListWidget>

namespace mousecfg {

class CList : public QListWidget {
    Q_OBJECT

  public:
    explicit CList(QWidget* parent = nullptr);

    int AddTextRow(const QString& text, int height = 30);
    // A row holding the controls of `item_skin`.
    Result<int> AddSkinRow(const QString& item_skin, int height = 30);

    QWidget* RowWidget(int row) const;
    QWidget* RowControl(int row, const QString& name) const;
    template <class T> T* RowControl(int row, const QString& name) const {
        return qobject_cast<T*>(RowControl(row, name));
    }

    void SetRowText(int row, const QString& text);
    QString RowText(int row) const;
    // "res='skins/lock.png' dest='250,0,280,30'"; empty removes the picture.
    void SetRowImage(int row, const QString& image_attr);
    QString RowImage(int row) const;

    void RemoveRow(int row);
    void RemoveAll();
    // Selects a row (reports "itemselect") and scrolls it into view.
    void SelectRow(int row);
};

} // namespace mousecfg
