/*
 * Tests for AppToast, which shows at most one ToastView window over a host widget. Requests are
 * queued and only acted on when the event loop runs; a newer request replaces the shown toast, and
 * each toast lasts kDurationMs on the FakeClock, counted from when it appears. With no host a
 * request is dropped, and deleting the host removes its toast. Further checks cover where the
 * panel sits, that it takes no input, and its colours for errors and plain notices.
 */
#include "support/fake_clock.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/toast_view.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Runs the queued toast requests and the deletions of hidden toasts.
void settle()
{
    // processEvents runs the queued show requests but does not run deferred deletions here, so
    // those are flushed explicitly.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int visibleToasts()
{
    // Counts visible top-level ToastView windows; the bool adds 0 or 1, and a hidden but not yet
    // deleted toast is not counted.
    int count = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        count += qobject_cast<ToastView *>(window) && window->isVisible();
    return count;
}

bool hasPixelNear(const QImage &image, QColor color)
{
    // Scans every pixel and returns at the first one within 23 of the colour on each of red, green
    // and blue; alpha is ignored.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) < 24 && qAbs(c.green() - color.green()) < 24
                && qAbs(c.blue() - color.blue()) < 24)
                return true;
        }
    return false;
}

class ToastTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host is shown at a fixed place, so mapToGlobal gives a known area for the placement
        // checks.
        host.setGeometry(100, 50, 800, 600);
        host.show();
        AppToast::setHost(&host);
        AppToast::setClock(&clock);
    }
    void TearDown() override
    {
        AppToast::dismiss();
        settle();
        AppToast::setClock(nullptr);
        AppToast::setHost(nullptr);
    }

    QWidget host;
    FakeClock clock;
};

} // namespace

TEST_F(ToastTest, NewerToastReplacesTheShownOneWhichLeavesAfterTwoSeconds)
{
    AppToast::show(QStringLiteral("第一条"));
    AppToast::show(QStringLiteral("第二条"));
    // Nothing shows before the event loop runs the requests.
    EXPECT_EQ(AppToast::current(), nullptr);

    settle();
    ASSERT_NE(AppToast::current(), nullptr);
    EXPECT_EQ(AppToast::current()->message(), QStringLiteral("第二条"));
    EXPECT_FALSE(AppToast::current()->isError());
    EXPECT_EQ(visibleToasts(), 1);

    // One millisecond short of the duration the toast is still up; reaching it exactly removes the
    // toast.
    clock.advance(AppToast::kDurationMs - 1);
    EXPECT_EQ(visibleToasts(), 1);
    clock.advance(1);
    EXPECT_EQ(AppToast::current(), nullptr);
    EXPECT_EQ(visibleToasts(), 0);
}

TEST_F(ToastTest, EachToastStaysItsFullTimeFromWhenItIsShown)
{
    AppToast::show(QStringLiteral("旧"));
    settle();
    QPointer<ToastView> first = AppToast::current();
    // The first toast has used 1500 ms of its time when it is replaced.
    clock.advance(1500);

    AppToast::showError(QStringLiteral("新"));
    settle();
    EXPECT_TRUE(first.isNull()) << "the replaced toast is removed";
    ASSERT_NE(AppToast::current(), nullptr);
    EXPECT_TRUE(AppToast::current()->isError());

    // 1500 + 600 is past the first toast's time, but the new toast has run only 600 ms.
    clock.advance(600); // the first toast's time is over; the new one stays
    EXPECT_EQ(visibleToasts(), 1);
    // 600 + 1400 ms completes the new toast's own full time, so it leaves.
    clock.advance(1400);
    EXPECT_EQ(visibleToasts(), 0);
}

TEST_F(ToastTest, RequestWithoutHostIsDroppedQuietly)
{
    AppToast::setHost(nullptr);
    AppToast::show(QStringLiteral("早"));
    settle();
    EXPECT_EQ(AppToast::current(), nullptr);
    EXPECT_EQ(visibleToasts(), 0);

    // A host that goes away takes its toast with it.
    auto *shortLived = new QWidget;
    shortLived->resize(400, 300);
    AppToast::setHost(shortLived);
    AppToast::show(QStringLiteral("随宿主消失"));
    settle();
    ASSERT_NE(AppToast::current(), nullptr);
    delete shortLived;
    // Deleting the host clears both the current toast and AppToast's host pointer.
    EXPECT_EQ(AppToast::current(), nullptr);
    EXPECT_EQ(AppToast::host(), nullptr);
    // Runs any expiry timer still on the clock after its toast and host are gone.
    clock.advance(AppToast::kDurationMs);
}

TEST_F(ToastTest, PanelSitsAboveTheBottomEdgeAndTakesNoInput)
{
    AppToast::show(QStringLiteral("已保存"));
    settle();
    ToastView *toast = AppToast::current();
    ASSERT_NE(toast, nullptr);
    const QRect area(host.mapToGlobal(QPoint(0, 0)), host.size());
    // The panel is inset 24 px from the left and right of the host and ends 48 px above its bottom
    // edge.
    EXPECT_EQ(toast->geometry().left(), area.left() + 24);
    EXPECT_EQ(toast->geometry().width(), area.width() - 48);
    EXPECT_EQ(toast->geometry().bottom(), area.bottom() - 48);
    EXPECT_GT(toast->height(), 13);

    // A separate top-level window that stays on top and lets clicks and focus pass through.
    EXPECT_TRUE(toast->isWindow());
    EXPECT_TRUE(toast->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(toast->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(toast->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(toast->font().pixelSize(), 13);
}

TEST_F(ToastTest, ErrorNoticeIsRedAndNormalNoticeWhite)
{
    const QColor red = QColor::fromRgba(ToastView::kErrorColor);
    struct Case
    {
        bool error;
        bool red;
        bool white;
    };
    for (const Case &c : {Case{false, false, true}, Case{true, true, false}}) {
        // Solid square glyphs give large areas of text colour to find in the grab.
        ToastView view(QStringLiteral("■■■■■■■■"), c.error, &host);
        view.placeInside(QRect(0, 0, 400, 300));
        const QImage image = view.grab().toImage();
        EXPECT_EQ(hasPixelNear(image, red), c.red) << "error " << c.error;
        // An error toast has red and no white pixels; a plain one has white and no red.
        EXPECT_EQ(hasPixelNear(image, Qt::white), c.white) << "error " << c.error;
    }
}
