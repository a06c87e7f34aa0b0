/*
 * Shows one carousel image at a time and animates the change to another. The constructor sets up
 * two clock timers. The autoplay timer calls tick, which asks show for the next index. The frame
 * timer calls stepSwitch about every 16 ms until the switch duration has passed, and finishSwitch
 * then drops the outgoing image. show keeps the previous image as m_outgoing and builds a new
 * m_current, and applyTransition sets each child's transform and opacity from a 0..1 value.
 * updateComponent and rebuildContent replace the children when the images change, mouse handlers
 * turn swipes into goTo calls, and the nested Indicator reads the owner's state each time it
 * paints.
 */
#include "widgets/component_system/views/media/image_carousel_component_view.h"

#include "core/debug_print.h"
#include "core/errors/app_exceptions.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "models/components/image_carousel_component.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/views/media/carousel_dots.h"

#include <QEasingCurve>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace orv {

namespace {

// Interval of the frame timer that drives stepSwitch; 16 ms gives roughly 60 steps per second.
constexpr int kFrameMs = 16;
// Z value that keeps the indicator above the image children; show also stacks each new image
// before it.
constexpr double kIndicatorZ = 10;

// Passes the callback to runGuarded together with this view's fixed prefix string; timer slots and
// the release handler go through it.
template <class F>
void guarded(F &&callback)
{
    runGuarded(QStringLiteral("轮播图: "), std::forward<F>(callback));
}

} // namespace

// The position over the images: a row of dots or "index/count", 10 units above the bottom.
class ImageCarouselComponentView::Indicator : public ComponentView
{
public:
    explicit Indicator(const ImageCarouselComponentView &owner) : m_owner(owner) { setZValue(kIndicatorZ); }

    // Nothing is drawn for the none style or an empty list. For numbers, the chip is the text
    // width plus 16 and the text height plus 4, centred horizontally with its bottom 10 units
    // above the box bottom. For example, text of 24×17 gives a 40×21 chip. Otherwise the dots are
    // drawn on the same bottom line with the shown index marked.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const CarouselIndicatorStyle style = m_owner.m_carousel->indicatorStyle;
        const int count = m_owner.count();
        if (style == CarouselIndicatorStyle::none || count == 0)
            return;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        const QRectF box = boxRect();
        const double bottom = box.bottom() - 10;
        if (style == CarouselIndicatorStyle::numbers) {
            QFont font = painter->font();
            font.setPixelSize(14);
            painter->setFont(font);
            const QString text = m_owner.indicatorText();
            const QSizeF textSize = painter->fontMetrics().size(Qt::TextSingleLine, text);
            const QSizeF chip(textSize.width() + 16, textSize.height() + 4);
            const QRectF back(box.center().x() - chip.width() / 2, bottom - chip.height(), chip.width(), chip.height());
            painter->setBrush(QColor(0, 0, 0, 138));
            painter->drawRoundedRect(back, 10, 10);
            painter->setPen(Qt::white);
            painter->drawText(back, Qt::AlignCenter, text);
            return;
        }
        paintCarouselDots(*painter, box.center().x(), bottom, count, m_owner.shownIndex());
    }

private:
    // Held by reference; the owner creates the indicator with addFillingChild and deletes it in
    // rebuildContent when the list becomes empty.
    const ImageCarouselComponentView &m_owner;
};

// The timers are created before rebuildContent because it stops m_frame. restartAutoPlay runs
// last, so autoplay can only start once the content and indicator exist. Mouse buttons are
// accepted only when interactive.
ImageCarouselComponentView::ImageCarouselComponentView(const ComponentBuildContext &context,
                                                       std::shared_ptr<const ImageCarouselComponent> carousel,
                                                       bool interactive, bool active)
    : m_context(context), m_carousel(std::move(carousel)), m_interactive(interactive), m_active(active)
{
    setFlag(ItemClipsChildrenToShape);
    setAcceptedMouseButtons(interactive ? Qt::LeftButton : Qt::NoButton);
    m_autoPlay = m_context.clockSource().createTimer();
    // Both timer slots run inside guarded, so tick and stepSwitch execute through runGuarded.
    connect(m_autoPlay.get(), &ClockTimer::timeout, this, [this] { guarded([this] { tick(); }); });
    m_frame = m_context.clockSource().createTimer();
    m_frame->setInterval(kFrameMs);
    connect(m_frame.get(), &ClockTimer::timeout, this, [this] { guarded([this] { stepSwitch(); }); });
    rebuildContent();
    restartAutoPlay();
}

ImageCarouselComponentView::~ImageCarouselComponentView() = default;

// Example: 2.3 s rounds to 2300 ms; 0.2 s gives 200 ms, which is raised to 500; NaN or -1 gives
// 5000. Anything above 1e9 ms is capped at 1000000000, so the int conversion stays in range.
int ImageCarouselComponentView::intervalMs(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return kDefaultIntervalMs;
    const double ms = std::round(seconds * 1000);
    if (ms < kMinimumIntervalMs)
        return kMinimumIntervalMs;
    return ms > 1e9 ? 1000000000 : int(ms);
}

int ImageCarouselComponentView::count() const
{
    return int(m_carousel->images.size());
}

// Clamps m_index into 0..n-1: index 4 on a list cut to 3 images shows index 2, and an empty list
// gives 0.
int ImageCarouselComponentView::shownIndex() const
{
    const int n = count();
    return n == 0 ? 0 : std::clamp(m_index, 0, n - 1);
}

bool ImageCarouselComponentView::autoPlayEnabled() const
{
    // The slide transition turns by the same rule (its own autoplay in presentation).
    return m_interactive && m_active && count() >= 2;
}

bool ImageCarouselComponentView::isAutoPlaying() const
{
    return m_autoPlay->isActive();
}

int ImageCarouselComponentView::autoPlayInterval() const
{
    return m_autoPlay->interval();
}

// A switch is in progress while the previous image is still kept as m_outgoing; finishSwitch and
// rebuildContent clear it.
bool ImageCarouselComponentView::isSwitching() const
{
    return m_outgoing != nullptr;
}

QString ImageCarouselComponentView::indicatorText() const
{
    // One-based clamped index over the count: shown index 1 of 5 images reads 2/5.
    return QStringLiteral("%1/%2").arg(shownIndex() + 1).arg(count());
}

// Always stops first, so every call restarts the full interval from now. It stays stopped while
// autoplay is not enabled or while a press holds the strip.
void ImageCarouselComponentView::restartAutoPlay()
{
    m_autoPlay->stop();
    if (!autoPlayEnabled() || m_pressed)
        return;
    m_autoPlay->start(intervalMs(m_carousel->intervalSeconds));
}

// Skips when the view is off-scene, hidden or has fewer than two images. Otherwise it advances
// forward with wrap: index 4 of 5 goes to 0 with direction 1.
void ImageCarouselComponentView::tick()
{
    if (!scene() || !isVisible() || count() < 2)
        return;
    show((m_index + 1) % count(), 1);
}

// Wraps any target into 0..n-1, negatives included: with n=5, -1 becomes ((-1%5)+5)%5 = 4 and 5
// becomes 0. Direction comes from the unwrapped target, so going back from index 0 animates
// backwards although it lands on the last image.
void ImageCarouselComponentView::goTo(int target)
{
    const int n = count();
    if (n < 2)
        return;
    const int next = ((target % n) + n) % n;
    show(next, target >= m_index ? 1 : -1);
    restartAutoPlay();
}

// Returns false for a component of another type. contentChanged is computed before m_carousel is
// replaced, so it compares old against new.
bool ImageCarouselComponentView::updateComponent(const ComponentPtr &component,
                                                 const ComponentRenderContext &renderContext)
{
    auto carousel = std::dynamic_pointer_cast<const ImageCarouselComponent>(component);
    if (!carousel)
        return false;
    const bool contentChanged = carousel->images != m_carousel->images || carousel->fit != m_carousel->fit;
    m_carousel = std::move(carousel);
    m_interactive = renderContext.interactive();
    m_active = renderContext.isActive;
    setAcceptedMouseButtons(m_interactive ? Qt::LeftButton : Qt::NoButton);
    if (!m_interactive)
        m_index = 0; // the editor shows the first image
    // Rebuilds when images or fit changed, or when having a current image no longer matches having
    // images, as when the list goes from empty to filled.
    if (contentChanged || !m_current == (count() > 0))
        rebuildContent();
    if (m_indicator)
        m_indicator->update();
    // Restarts so a new interval, active flag or interactivity takes effect at once.
    restartAutoPlay();
    return true;
}

// Stops any switch and deletes every image child before building anew. With no images it shows a
// placeholder and deletes the indicator. Otherwise it builds the image at the clamped index and
// creates the indicator only once, reusing it across rebuilds.
void ImageCarouselComponentView::rebuildContent()
{
    m_frame->stop();
    delete std::exchange(m_outgoing, nullptr);
    delete std::exchange(m_current, nullptr);
    delete std::exchange(m_placeholder, nullptr);
    if (count() == 0) {
        m_placeholder = addFillingChild(std::make_unique<ComponentPlaceholder>(
            m_context, AppIconGlyph::viewCarousel, QStringLiteral("请添加轮播图片")));
        delete std::exchange(m_indicator, nullptr);
        return;
    }
    m_index = shownIndex(); // a shorter list shows its last image
    m_current = addFillingChild(
        buildConfiguredImage(m_context, 0, m_carousel->fit, m_carousel->images.at(m_index)));
    if (!m_indicator)
        m_indicator = static_cast<Indicator *>(addFillingChild(std::make_unique<Indicator>(*this)));
    m_indicator->update();
}

// Does nothing when that index is already shown with an image present. The current image becomes
// the outgoing one, and the new image is stacked under the indicator. The incoming child starts at
// value 0 and the outgoing child at 1, and the frame timer animates both from m_switchStart.
void ImageCarouselComponentView::show(int index, int direction)
{
    if (index == m_index && m_current)
        return;
    m_index = index;
    // A change still running ends where it would have ended.
    delete std::exchange(m_outgoing, nullptr);
    m_outgoing = m_current;
    m_current = addFillingChild(buildConfiguredImage(m_context, 0, m_carousel->fit, m_carousel->images.at(index)));
    m_current->stackBefore(m_indicator);
    m_direction = direction;
    m_switchStart = m_context.clockSource().elapsedMs();
    applyTransition(*m_current, 0, true);
    applyTransition(*m_outgoing, 1, false);
    m_frame->start();
    if (m_indicator)
        m_indicator->update();
}

// Progress t is the elapsed time over the duration, clamped to 0..1; 400 ms into an 800 ms slide
// gives t=0.5. The slide moves both images with one curve so they stay side by side. Other
// transitions ease the new image in with OutCubic and the old one out with InCubic over 1-t.
void ImageCarouselComponentView::stepSwitch()
{
    // The frame timer can still fire after the children were replaced or cleared; it then stops
    // itself.
    if (!m_outgoing || !m_current) {
        m_frame->stop();
        return;
    }
    const bool slide = m_carousel->transition == CarouselTransition::slide;
    const double duration = slide ? kSlideMs : kSwitchMs;
    const double t = std::clamp(double(m_context.clockSource().elapsedMs() - m_switchStart) / duration, 0.0, 1.0);
    if (t >= 1) {
        finishSwitch();
        return;
    }
    if (slide) {
        // Fast out, slow in, as one strip of images.
        static const QEasingCurve curve = [] {
            QEasingCurve c(QEasingCurve::BezierSpline);
            c.addCubicBezierSegment(QPointF(0.4, 0), QPointF(0.2, 1), QPointF(1, 1));
            return c;
        }();
        applyTransition(*m_current, curve.valueForProgress(t), true);
        applyTransition(*m_outgoing, curve.valueForProgress(t), false);
        return;
    }
    applyTransition(*m_current, QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t), true);
    applyTransition(*m_outgoing, QEasingCurve(QEasingCurve::InCubic).valueForProgress(1 - t), false);
}

// Resets the kept image to an identity transform and full opacity, so nothing of the last frame
// remains on it.
void ImageCarouselComponentView::finishSwitch()
{
    m_frame->stop();
    delete std::exchange(m_outgoing, nullptr);
    if (m_current) {
        m_current->setTransform(QTransform());
        m_current->setOpacity(1);
    }
}

// value runs from 0 to 1, and 1 means fully in place. Scale, flip and rotate pivot about the box
// centre by translating there and back.
void ImageCarouselComponentView::applyTransition(ComponentView &child, double value, bool incoming) const
{
    const QSizeF box = size();
    const QPointF centre(box.width() / 2, box.height() / 2);
    QTransform transform;
    double opacity = 1;
    switch (m_carousel->transition) {
    case CarouselTransition::slide: {
        // value is the progress of the slide: the new image comes in from the side it moves to.
        const double shift = incoming ? m_direction * (1 - value) * box.width() : -m_direction * value * box.width();
        // Example: width 300, direction 1, value 0.25: the new image sits at +225 and the old one
        // at -75, always 300 apart.
        transform.translate(shift, 0);
        break;
    }
    case CarouselTransition::fade:
        // The outgoing child gets the eased 1-t value, so it fades out while the new one fades in.
        opacity = value;
        break;
    case CarouselTransition::scale:
        transform.translate(centre.x(), centre.y()).scale(value, value).translate(-centre.x(), -centre.y());
        break;
    case CarouselTransition::flip: {
        QTransform turn;
        // Turns about the vertical axis from 90°, edge-on, at value 0 to flat at value 1.
        turn.rotate((1 - value) * 90, Qt::YAxis);
        transform = QTransform::fromTranslate(-centre.x(), -centre.y()) * turn
                    * QTransform::fromTranslate(centre.x(), centre.y());
        break;
    }
    case CarouselTransition::rotate:
        // Rotates from -45° at value 0 to upright at value 1.
        transform.translate(centre.x(), centre.y()).rotate(-(1 - value) * 45).translate(-centre.x(), -centre.y());
        break;
    case CarouselTransition::slideUp:
        // Slide up starts one box height below; slide down starts one height above.
        transform.translate(0, (1 - value) * box.height());
        break;
    case CarouselTransition::slideDown:
        transform.translate(0, -(1 - value) * box.height());
        break;
    }
    // Every case sets both the transform and the opacity, so a child never keeps values from
    // another transition.
    child.setTransform(transform);
    child.setOpacity(opacity);
}

// Repaints the indicator so it follows the new bottom and centre of the box.
void ImageCarouselComponentView::resized()
{
    if (m_indicator)
        m_indicator->update();
}

// Draws nothing itself; the children paint the image, placeholder and indicator.
void ImageCarouselComponentView::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

// Ignores the press when not interactive or with fewer than two images, so it passes on. Otherwise
// it records the scene position and time as the start of both the swipe and the velocity
// measurement.
void ImageCarouselComponentView::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_interactive || count() < 2) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
    m_pressAt = m_lastAt = event->scenePos();
    m_lastAtMs = m_context.clockSource().elapsedMs();
    m_velocity = 0;
    if (m_carousel->transition == CarouselTransition::slide)
        m_autoPlay->stop(); // a finger on the strip holds it
}

// Velocity is the latest horizontal step in item coordinates per elapsed millisecond, scaled to
// units per second. A 0 ms gap counts as 1 ms; for example, 12 units in 8 ms gives 1500.
void ImageCarouselComponentView::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    const qint64 now = m_context.clockSource().elapsedMs();
    const double dx = mapFromScene(event->scenePos()).x() - mapFromScene(m_lastAt).x();
    m_velocity = dx * 1000.0 / double(std::max<qint64>(1, now - m_lastAtMs));
    m_lastAt = event->scenePos();
    m_lastAtMs = now;
}

// Runs one more move step when the release point differs, so the velocity reflects the last
// motion. m_pressed is cleared before goTo or restartAutoPlay, so autoplay can start again. A
// leftward velocity beyond 80, or for slide a leftward drag past half the width, goes to the next
// image; the mirror case goes back.
void ImageCarouselComponentView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    guarded([&] {
        if (event->scenePos() != m_lastAt)
            mouseMoveEvent(event);
        m_pressed = false;
        const double travelled = mapFromScene(event->scenePos()).x() - mapFromScene(m_pressAt).x();
        const bool slide = m_carousel->transition == CarouselTransition::slide;
        // A slow drag over half the width still turns the sliding strip (page snapping).
        if (m_velocity < -kSwipeVelocity || (slide && travelled < -size().width() / 2))
            goTo(m_index + 1);
        else if (m_velocity > kSwipeVelocity || (slide && travelled > size().width() / 2))
            goTo(m_index - 1);
        else
            restartAutoPlay();
    });
}

} // namespace orv
