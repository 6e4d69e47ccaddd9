#pragma once
// The program's widget style: Qt's Fusion, which the themes' style sheets are
// written over, keeping each standard picture it has made. Fusion reads a
// standard picture (a folder, the arrows of a file dialog's tool bar) anew
// from its PNG files each time one is asked for, and a file dialog asks for
// about a dozen as it is made.

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

namespace mousecfg {

class ProgramStyle : public QProxyStyle {
    Q_OBJECT

  public:
    ProgramStyle();

    // Kept per picture and layout direction when asked on the UI thread
    // without an option (as every standard widget asks), at the sizes
    // widgets draw them; asked with an option or from another thread, made
    // as Fusion makes it.
    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

  private:
    mutable QHash<quint64, QIcon> icons_; // by picture, then 1 for right to left
};

// ICON at the sizes of a small icon on screens of up to twice the density
// (up to 32 px); ICON itself when it has no sizes of its own (a drawing).
// Fusion's standard pictures also hold a 128 px image (64 KiB), which no
// widget here draws.
QIcon SmallSizes(const QIcon& icon);

} // namespace mousecfg
