#pragma once
// A small drawing of the mouse playing the lighting page's effect from the
// profile as it is now (settings/light_preview.h). It animates only while
// it is visible: the timer stops when it or its page is hidden.

#include "model/profile_record.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace mousecfg {

class CLightPreview : public QWidget {
    Q_OBJECT

  public:
    using ProfileSource = std::function<const ProfileRecord&()>;

    CLightPreview(ProfileSource profile, QWidget* parent = nullptr);

    bool IsAnimating() const { return timer_.isActive(); }
    QSize sizeHint() const override { return {150, 110}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    ProfileSource profile_;
    QTimer timer_;
    QElapsedTimer clock_;
};

} // namespace mousecfg
