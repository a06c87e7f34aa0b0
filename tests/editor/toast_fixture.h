#pragma once

#include "support/fake_clock.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/toast_view.h"
#include "widgets/scripted_pickers.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace orv::test {

// The message of the toast shown now, after the queued events ran; empty without one.
inline QString toastText()
{
    QCoreApplication::processEvents();
    return AppToast::current() ? AppToast::current()->message() : QString();
}

// Toasts are shown over `widget` on the clock for the holder's lifetime.
struct ToastHost
{
    explicit ToastHost(FakeClock &clock)
    {
        AppToast::setHost(&widget);
        AppToast::setClock(&clock);
    }
    ~ToastHost()
    {
        AppToast::dismiss();
        AppToast::setHost(nullptr);
        AppToast::setClock(nullptr);
    }
    ToastHost(const ToastHost &) = delete;
    ToastHost &operator=(const ToastHost &) = delete;

    QWidget widget;
};

// Dialog tests: toasts shown on a host of their own under a fake clock, pickers scripted.
class ToastFixture : public ::testing::Test
{
protected:
    FakeClock clock;
    ToastHost toastHost{clock};
    ScriptedPickers pickers;
};

} // namespace orv::test
