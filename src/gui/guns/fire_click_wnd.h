#pragma once
// The fire-click dialog ("fireclick.xml"): clicks per press ("edit_time",
// 0..255) and the pause between them ("edit_delay", 1..255). A value out of
// range is corrected to the nearest bound when its field is left (and on OK),
// and shown corrected.

#include "settings/button_dialog_rules.h"
#include "uikit/window_base.h"

class QLineEdit;

namespace mousecfg {

class PageContext;

class CFireClickWnd : public WindowImplBase {
    Q_OBJECT

  public:
    CFireClickWnd(QWidget* owner, FireClickChoice start);

    FireClickChoice Choice() const { return choice_; }

    // Runs the dialog over the context's window (covered meanwhile). True on
    // OK; `choice` then holds the result.
    static bool Run(PageContext& context, FireClickChoice& choice);

  protected:
    QString GetSkinFile() const override { return QStringLiteral("fireclick.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("FireClickWnd"); }
    void InitWindow() override;
    void Notify(const Notification& notification) override;
    void OnClick(const Notification& notification) override;

  private:
    // Reads both fields, corrects them and shows the corrected values.
    void TakeFields();
    void Accept();

    FireClickChoice choice_;
};

} // namespace mousecfg
