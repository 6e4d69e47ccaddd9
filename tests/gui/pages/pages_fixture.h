#pragma once
// What the performance and lighting page tests share: a page attached to a
// fake context, its controls by name, real slider drags, and the colour
// picker answered once it is up.

#include "pagekit/select_color_wnd.h"
#include "support/page_fixture.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace mousecfg::testing {

// A page of type Page on a fresh context for SENSOR; the context's
// description can be changed in `prepare` before the page starts.
template <class Page> struct AttachedPage {
    explicit AttachedPage(PageId id, std::int32_t sensor = 3335,
                          const std::function<void(FakePageContext&)>& prepare = {})
        : context(std::make_unique<FakePageContext>(sensor)) {
        if (prepare)
            prepare(*context);
        context->Attach(page, id);
        context->Window().show();
    }

    template <class T = QWidget> T* Find(const QString& name) const {
        return context->Window().FindControl<T>(name);
    }
    ProfileRecord& Profile() { return context->CurrentProfile(); }

    // The page outlives the window, which may still notify while it closes.
    Page page;
    std::unique_ptr<FakePageContext> context;
};

// Drags SLIDER to each of VALUES with its handle held, as a pointer drag
// does, and releases it only when RELEASE is set.
inline void Drag(QAbstractSlider* slider, std::initializer_list<int> values, bool release) {
    slider->setSliderDown(true);
    for (const int value : values)
        slider->setSliderPosition(value);
    if (release)
        slider->setSliderDown(false);
}

inline CSelectColorWnd* OpenPicker() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* picker = qobject_cast<CSelectColorWnd*>(w); picker && picker->isVisible())
            return picker;
    return nullptr;
}

// Once the picker is up: sets its colour through the palette, then clicks
// BUTTON ("ok_btn", "cancel_btn" or "exit_btn").
inline void AnswerPicker(const char* button, std::uint32_t argb) {
    QTimer::singleShot(0, [button, argb] {
        ASSERT_TRUE(WaitFor([] { return OpenPicker() != nullptr; }));
        CSelectColorWnd* picker = OpenPicker();
        picker->SendNotify(picker->FindControl(QStringLiteral("color_Pallet")),
                           NotifyType::ColorChangedButtonUp, argb);
        QTest::mouseClick(picker->FindControl(QLatin1String(button)), Qt::LeftButton);
    });
}

} // namespace mousecfg::testing
