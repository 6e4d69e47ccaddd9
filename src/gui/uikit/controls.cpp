#include "uikit/controls.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>

namespace mousecfg {

COptionButton::COptionButton(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            DeselectPeers();
    });
}

void COptionButton::nextCheckState() {
    if (group_.isEmpty())
        QPushButton::nextCheckState();
    else
        setChecked(true);
}

void COptionButton::DeselectPeers() {
    if (group_.isEmpty())
        return;
    for (auto* peer : window()->findChildren<COptionButton*>())
        if (peer != this && peer->group_ == group_)
            peer->setChecked(false);
}

namespace {

class ArrowKeyGroup : public QObject {
  public:
    ArrowKeyGroup(const QList<COptionButton*>& options, QObject* parent)
        : QObject(parent), options_(options.begin(), options.end()) {
        for (COptionButton* option : options) {
            option->installEventFilter(this);
            connect(option, &QAbstractButton::toggled, this, [this] { UpdateTabStop(); });
        }
        UpdateTabStop();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        int at = 0;
        while (at < options_.size() && options_[at] != watched)
            ++at;
        const int last = static_cast<int>(options_.size()) - 1;
        int next = at;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            next = qMax(at - 1, 0);
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            next = qMin(at + 1, last);
            break;
        case Qt::Key_Home:
            next = 0;
            break;
        case Qt::Key_End:
            next = last;
            break;
        default:
            return false;
        }
        if (COptionButton* option = options_.value(next); option && next != at) {
            option->click();
            option->setFocus(Qt::TabFocusReason);
        }
        return true;
    }

  private:
    // Tab stops at the selected option only (at the first while none is).
    void UpdateTabStop() {
        COptionButton* stop = nullptr;
        for (COptionButton* option : options_)
            if (option && option->isChecked())
                stop = option;
        if (!stop && !options_.isEmpty())
            stop = options_.first();
        for (COptionButton* option : options_)
            if (option)
                option->setFocusPolicy(option == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }

    QList<QPointer<COptionButton>> options_;
};

} // namespace

void MakeArrowKeyGroup(const QList<COptionButton*>& options) {
    if (!options.isEmpty())
        new ArrowKeyGroup(options, options.first());
}

CComboBox::CComboBox(QWidget* parent) : QComboBox(parent) {}

QRect CComboBox::TextRect() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                   this);
}

QString CComboBox::ShownText() const {
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, TextRect().width());
}

bool CComboBox::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (ShownText() != currentText())
            QToolTip::showText(help->globalPos(), currentText(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QComboBox::event(event);
}

void CComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = ShownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent) {}

void CColorButton::SetColor(QRgb argb) {
    color_ = argb;
    update();
}

void CColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal radius = qMin<qreal>(6.0, box.height() / 3);
    const bool lit = underMouse() || hasFocus() || isDown();
    painter.setPen(
        QPen(lit ? QColor(0xFF, 0xFF, 0xFF, 200) : QColor(0xFF, 0xFF, 0xFF, 60), lit ? 2 : 1));
    painter.setBrush(QColor::fromRgba(color_));
    painter.drawRoundedRect(box, radius, radius);
    if (text().isEmpty())
        return;
    const QColor fill = QColor::fromRgba(color_);
    painter.setPen(fill.lightness() > 150 ? QColor(0x10, 0x12, 0x16) : QColor(0xF2, 0xF4, 0xF8));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

CBusyRing::CBusyRing(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(30);
    connect(&timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 12) % 360;
        update();
    });
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide(); // shown only while the program is busy
}

void CBusyRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height());
    const qreal pen = qMax(2.0, side / 10.0);
    const QRectF box((width() - side) / 2.0 + pen, (height() - side) / 2.0 + pen, side - 2 * pen,
                     side - 2 * pen);
    QColor track = ring_color_;
    track.setAlpha(50);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(box);
    painter.setPen(QPen(ring_color_, pen, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(box, -angle_ * 16, 100 * 16);
}

void CBusyRing::showEvent(QShowEvent* event) {
    timer_.start();
    QWidget::showEvent(event);
}

void CBusyRing::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

CCoverLayer::CCoverLayer(QWidget* parent) : QWidget(parent) {
    if (parent)
        parent->installEventFilter(this);
    hide(); // shown only while a dialog is up
}

void CCoverLayer::Cover() {
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    raise();
}

bool CCoverLayer::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        Cover();
        break;
    case QEvent::ParentChange:
        if (parentWidget())
            parentWidget()->installEventFilter(this);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        event->accept();
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

bool CCoverLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        Cover();
    return QWidget::eventFilter(watched, event);
}

void CCoverLayer::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), shade_);
}

} // namespace mousecfg
