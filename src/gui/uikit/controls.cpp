/*
 * Implements the skin's custom widgets. Grouped option buttons clear their peers in the same
 * window, and a key filter turns a set of options into one keyboard stop. The combo box elides its
 * text, and there are a colour-filled button and a spinning busy ring. The cover layer keeps a
 * copy of the top-level backing-store frame from when it appears and paints that copy shaded. It
 * records what gets painted beneath while it is up, and on hiding it puts the copy back only where
 * nothing changed.
 */
#include "uikit/controls.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPaintEvent>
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
    // toggled fires for code and user alike, so setChecked(true) from code also clears the peers.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            DeselectPeers();
    });
}

void COptionButton::nextCheckState() {
    // In a group, clicking the checked option checks it again instead of toggling it off.
    if (group_.isEmpty())
        QPushButton::nextCheckState();
    else
        setChecked(true);
}

void COptionButton::DeselectPeers() {
    if (group_.isEmpty())
        return;
    // Peers are searched across the whole top-level window, not only among siblings. An ungrouped
    // option never matches, since this group is non-empty here.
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
            // The movement is clamped with no wrap-around, so Up on the first option stays on it.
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
        // value() gives null for an out-of-range index or a destroyed option. Staying on the same
        // option does nothing, but the key is still consumed.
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
    // The group object is parented to the first option, so it is deleted along with that option.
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
    // Applies only when no tip is set explicitly. The full text is shown only while the closed box
    // elides it; otherwise any tip is hidden. Returning true keeps the default tooltip handling
    // from running.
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
    // The frame is drawn with the full text, then the label is drawn with the elided text.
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
    // The corner radius is at most 6, or a third of the height on short buttons.
    const qreal radius = qMin<qreal>(6.0, box.height() / 3);
    const bool lit = underMouse() || hasFocus() || isDown();
    painter.setPen(
        QPen(lit ? QColor(0xFF, 0xFF, 0xFF, 200) : QColor(0xFF, 0xFF, 0xFF, 60), lit ? 2 : 1));
    painter.setBrush(QColor::fromRgba(color_));
    painter.drawRoundedRect(box, radius, radius);
    if (text().isEmpty())
        return;
    const QColor fill = QColor::fromRgba(color_);
    // Light fills (lightness above 150) get dark text and dark fills get light text.
    painter.setPen(fill.lightness() > 150 ? QColor(0x10, 0x12, 0x16) : QColor(0xF2, 0xF4, 0xF8));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

CBusyRing::CBusyRing(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(30);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // At 12 degrees every 30 ms, one turn takes 30 ticks, or 0.9 s.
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
    // The pen is a tenth of the shorter side but at least 2 px. The box is inset by the pen width
    // so the stroke stays inside the widget.
    const qreal pen = qMax(2.0, side / 10.0);
    const QRectF box((width() - side) / 2.0 + pen, (height() - side) / 2.0 + pen, side - 2 * pen,
                     side - 2 * pen);
    QColor track = ring_color_;
    track.setAlpha(50);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(box);
    painter.setPen(QPen(ring_color_, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles are in sixteenths of a degree. A negative start makes the 100-degree arc
    // advance clockwise as the angle grows.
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
    // The filter on the parent lets its resizes reach eventFilter, so the cover keeps spanning the
    // parent.
    if (parent)
        parent->installEventFilter(this);
    hide(); // shown only while a dialog is up
}

void CCoverLayer::Cover() {
    if (!parentWidget())
        return;
    if (geometry() != parentWidget()->rect())
        last_frame_ = QImage(); // the copy no longer fits
    setGeometry(parentWidget()->rect());
    raise();
}

void CCoverLayer::setVisible(bool visible) {
    // An unchanged state is passed straight through, with no cover or copy work.
    if (visible == isVisible()) {
        QWidget::setVisible(visible);
        return;
    }
    if (!visible) {
        Uncover();
        return;
    }
    Cover();
    // The copy is taken before the cover becomes visible, so the frame does not contain the cover.
    const bool copied = CopyLastFrame();
    QWidget::setVisible(true);
    // Showing asks for a paint of the whole cover later, which would paint
    // everything beneath again: the copy is painted now instead.
    if (copied && PaintCopy(/*shaded=*/true))
        QCoreApplication::removePostedEvents(this, QEvent::UpdateLater);
}

// The window's backing store holds its last frame. Whatever is waiting to be
// painted is painted first, so the copy is the window as it is now.
bool CCoverLayer::CopyLastFrame() {
    last_frame_ = QImage();
    changed_ = QRegion();
    QWidget* parent = parentWidget();
    QWidget* top = window();
    if (!parent || top == this || !top->isVisible() || !top->testAttribute(Qt::WA_Mapped))
        return false;
    QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
    QBackingStore* store = top->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    // Only a backing store whose paint device is a QImage can be read. Otherwise no copy is kept,
    // and ordinary paints shade what lies beneath.
    if (!device || device->devType() != QInternal::Image)
        return false;
    const auto* frame = static_cast<const QImage*>(device);
    const qreal ratio = frame->devicePixelRatio();
    // The parent's area is computed in device pixels. A parent at (10,20) sized 300x200 with ratio
    // 2 gives (20,40) 600x400. An area outside the frame yields no copy.
    const QRect area(parent->mapTo(top, QPoint()) * ratio, parent->size() * ratio);
    if (area.isEmpty() || !frame->rect().contains(area))
        return false;
    last_frame_ = frame->copy(area);
    last_frame_.setDevicePixelRatio(ratio);
    return true;
}

bool CCoverLayer::PaintCopy(bool shaded) {
    paint_copy_ = true;
    shaded_ = shaded;
    copy_painted_ = false;
    // Opaque for this one paint: nothing beneath is painted where the cover is.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // repaint paints synchronously, so copy_painted_ is settled when it returns.
    repaint();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    paint_copy_ = false;
    // Restoring the defaults makes later ordinary paints shade and record changed regions.
    shaded_ = true;
    return copy_painted_;
}

// The copy goes back where nothing changed beneath, what changed is painted
// again in the same pass, and the cover leaves without the window being
// painted once more. What is still waiting to be painted beneath is painted
// first, so that it counts as changed.
void CCoverLayer::Uncover() {
    QWidget* top = window();
    const bool shown = top != this && top->isVisible() && top->testAttribute(Qt::WA_Mapped);
    if (shown && !last_frame_.isNull())
        QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
    const QRegion unchanged = QRegion(rect()) - changed_;
    bool restored = false;
    if (shown && !last_frame_.isNull() && !unchanged.isEmpty()) {
        // The mask limits the cover, and so the restored copy, to the region nothing was painted
        // under.
        if (!changed_.isEmpty())
            setMask(unchanged);
        restored = PaintCopy(/*shaded=*/false);
    }
    // Updates are disabled during the hide only when the copy went back, so the hide itself asks
    // for no repaint. They are turned on again right after.
    setUpdatesEnabled(!restored);
    QWidget::setVisible(false);
    setUpdatesEnabled(true);
    clearMask();
    last_frame_ = QImage();
    changed_ = QRegion();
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
        // Pointer input is accepted and consumed, so nothing beneath receives clicks, moves or
        // wheel turns.
        event->accept();
        return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        return true; // the shade looks the same either way: no painting
    default:
        break;
    }
    return QWidget::event(event);
}

bool CCoverLayer::eventFilter(QObject* watched, QEvent* event) {
    // Parent resizes are followed only while the cover is shown; the Show event sizes it
    // otherwise.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        Cover();
    return QWidget::eventFilter(watched, event);
}

void CCoverLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (paint_copy_) {
        painter.drawImage(QPoint(), last_frame_);
        copy_painted_ = true;
    } else {
        // An ordinary paint means something beneath was painted again. Uncover keeps the stale
        // copy out of that region.
        changed_ += event->region();
    }
    if (shaded_)
        painter.fillRect(rect(), shade_);
}

} // namespace mousecfg
