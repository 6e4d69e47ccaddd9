#pragma once
// The skin controls Qt lacks, creatable from .ui files by their class names
// (see skin_loader.cpp). Each is a real widget; styling comes from the theme.

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QRegion>
#include <QRgb>
#include <QTimer>
#include <QWidget>

namespace mousecfg {

// An option button. Options sharing a group name in one window are exclusive;
// clicking the selected one of a group keeps it selected. Without a group it
// toggles. Becoming selected (by the user or by code) reports "selectchanged".
class COptionButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString group READ Group WRITE SetGroup)

  public:
    explicit COptionButton(QWidget* parent = nullptr);

    QString Group() const { return group_; }
    void SetGroup(const QString& group) { group_ = group; }
    bool IsSelected() const { return isChecked(); }
    void Selected(bool selected) { setChecked(selected); }

  protected:
    void nextCheckState() override;

  private:
    void DeselectPeers();
    QString group_;
};

// Makes a group of options (in reading order) one stop for the keyboard, as
// a list is: Tab reaches only the selected option, and the arrow keys, Home
// and End select another one and move the focus with the selection.
void MakeArrowKeyGroup(const QList<COptionButton*>& options);

// A combo box whose closed box cuts a text too wide for it with "…" and
// shows the whole text as its tip.
class CComboBox : public QComboBox {
    Q_OBJECT

  public:
    explicit CComboBox(QWidget* parent = nullptr);
    // The current text as the closed box shows it.
    QString ShownText() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QRect TextRect() const;
};

// A button that shows its colour (0xFFRRGGBB) as its background.
class CColorButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)

  public:
    explicit CColorButton(QWidget* parent = nullptr);

    QRgb Color() const { return color_; }
    void SetColor(QRgb argb);
    QColor color() const { return QColor::fromRgba(color_); }
    void setColor(const QColor& color) { SetColor(color.rgba()); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRgb color_ = 0xFFFF0000;
};

// The busy indicator ("ring_ver"): a turning arc, animated only while shown.
// Starts hidden.
class CBusyRing : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor ringColor MEMBER ring_color_)

  public:
    explicit CBusyRing(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QTimer timer_;
    int angle_ = 0;
    QColor ring_color_{0xFF, 0x3D, 0x57};
};

// The covering layer ("disable_window_ver"): when shown it spans its parent,
// lies on top, shades it and swallows the pointer. Starts hidden.
//
// Coming and going costs next to no painting, however busy the window: the
// cover keeps a copy of the window's last frame from when it came and shades
// that copy instead of having everything beneath painted again; what changes
// beneath meanwhile is painted as usual and shaded. When it goes, it puts the
// copy back and only what changed meanwhile is painted again. Where the
// window's frame cannot be read, it shades what is painted beneath.
class CCoverLayer : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor shade MEMBER shade_)

  public:
    explicit CCoverLayer(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Cover();
    bool CopyLastFrame();
    // Paints the copy (shaded or not) at once in place of what lies beneath,
    // except where a mask leaves it out. False when nothing was painted.
    bool PaintCopy(bool shaded);
    void Uncover();

    QColor shade_{8, 10, 14, 170};
    QImage last_frame_; // the parent as it looked when the cover came
    QRegion changed_;   // painted beneath since then
    bool paint_copy_ = false;
    bool shaded_ = true;
    bool copy_painted_ = false;
};

} // namespace mousecfg
