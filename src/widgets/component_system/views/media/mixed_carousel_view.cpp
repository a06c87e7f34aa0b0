/*
 * Shows images and videos as pages of a horizontal ScrollViewport strip, each page one box wide
 * and placed at index × width. MixedCarouselViewState decides timing and the next page, reading
 * this view through the Owner callbacks. slideTo animates the strip, and arrived reports the
 * landing page back to the state. syncPages keeps only visible pages and the current page built,
 * and rebuilds a page when its key changes, as when a video page switches between player and
 * placeholder. Swipes drag the strip within one page either side and snap on release.
 */
#include "widgets/component_system/views/media/mixed_carousel_view.h"

#include "core/debug_print.h"
#include "core/services/media_service.h"
#include "core/time/clock_source.h"
#include "core/ui/app_icons.h"
#include "models/components/mixed_carousel_component.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/route_presence.h"
#include "widgets/component_system/text_style.h"
#include "widgets/component_system/views/board/scroll_viewport.h"
#include "widgets/component_system/views/media/carousel_dots.h"
#include "widgets/component_system/views/media/mixed_carousel_view_state.h"
#include "widgets/component_system/views/media/video_item_view.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPointer>

namespace orv {

namespace {

// A video page that does not play: black with the video-collection mark.
class VideoPagePlaceholder : public ComponentView
{
public:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->fillRect(boxRect(), Qt::black);
        paintAppIcon(*painter, boxRect(), AppIconGlyph::videoCollection, 48, QColor(255, 255, 255, 97));
    }
};

// Cubic Bézier ease-in-out, built once and shared by automatic slides and swipe snaps.
const QEasingCurve &easeInOut()
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve;
}

} // namespace

// The position over the pages: bars (the current one long) or "index/count" on a pill.
class MixedCarouselView::Indicator : public ComponentView
{
public:
    explicit Indicator(const MixedCarouselView &owner) : m_owner(owner)
    {
        setZValue(10);
        // Takes no buttons, so presses reach the carousel beneath it.
        setAcceptedMouseButtons(Qt::NoButton);
    }

    // The pill is the text advance plus 20 wide and the line height plus 6 tall, with its bottom
    // 10 units above the box bottom. The dots use the state index modulo count, so the marked
    // position always falls within the pages.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const CarouselIndicatorStyle style = m_owner.m_carousel->indicatorStyle;
        const int count = m_owner.count();
        if (style == CarouselIndicatorStyle::none || count == 0)
            return;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        const double bottom = boxRect().bottom() - 10;
        const double centre = boxRect().center().x();
        if (style == CarouselIndicatorStyle::numbers) {
            const QFont font = componentFont(QString(), 13, QFont::Normal);
            painter->setFont(font);
            const QString text = m_owner.indicatorText();
            const double width = QFontMetricsF(font).horizontalAdvance(text) + 20;
            const double height = QFontMetricsF(font).height() + 6;
            const QRectF pill(centre - width / 2, bottom - height, width, height);
            painter->setBrush(QColor(0, 0, 0, 138));
            painter->drawRoundedRect(pill, 10, 10);
            painter->setPen(Qt::white);
            painter->drawText(pill, Qt::AlignCenter, text);
            return;
        }
        paintCarouselDots(*painter, centre, bottom, count, m_owner.m_state->index() % count);
    }

private:
    const MixedCarouselView &m_owner;
};

// The state reads this view through lambdas capturing this, and the destructor cancels it. Pages
// are parented to the strip's empty content item. Strip scrolling and route changes both resync
// the pages. scheduleNext runs last, after the first layout.
MixedCarouselView::MixedCarouselView(const ComponentBuildContext &context,
                                     std::shared_ptr<const MixedCarouselComponent> carousel, bool interactive,
                                     bool active)
    : m_context(context), m_carousel(std::move(carousel)), m_interactive(interactive), m_active(active)
{
    setFlag(ItemClipsChildrenToShape);
    setAcceptedMouseButtons(m_interactive ? Qt::LeftButton : Qt::NoButton);
    m_state = std::make_unique<MixedCarouselViewState>(
        m_context.clockSource(),
        MixedCarouselViewState::Owner{
            .count = [this] { return count(); },
            .isVideo = [this](int index) { return isVideo(index); },
            .interactive = [this] { return m_interactive; },
            .active = [this] { return m_active; },
            .intervalSeconds = [this] { return m_carousel->intervalSeconds; },
            .slideTo = [this](int target) { slideTo(target); },
        });
    m_strip = static_cast<ScrollViewport *>(
        addFillingChild(std::make_unique<ScrollViewport>(m_context.clockSource(), Qt::Horizontal)));
    m_strip->setContent(std::make_unique<ComponentView>());
    connect(m_strip, &ScrollViewport::offsetChanged, this, [this] { syncPages(); });
    // Without a route, only scrolling and layout trigger resyncs.
    if (m_context.route)
        connect(m_context.route, &RoutePresence::currentChanged, this, [this] { syncPages(); });
    m_indicator = static_cast<Indicator *>(addFillingChild(std::make_unique<Indicator>(*this)));
    layoutStrip();
    m_state->scheduleNext();
}

// Cancels the state's pending work first, since its callbacks reach into this view.
MixedCarouselView::~MixedCarouselView()
{
    m_state->cancel();
}

int MixedCarouselView::count() const
{
    return int(m_carousel->sources.size());
}

// An out-of-range index reads an empty source through value().
bool MixedCarouselView::isVideo(int index) const
{
    return MediaService::detectKind(m_carousel->sources.value(index)) == MediaKind::video;
}

// Videos play only when interactive and active on the current route.
bool MixedCarouselView::playsVideos() const
{
    return m_interactive && m_active && m_context.routeIsCurrent();
}

QString MixedCarouselView::videoIdentity(int page) const
{
    // Includes page and source, so a different page or source gives a different key in pageKey and
    // a new player.
    return QStringLiteral("mixed-video-%1-%2-%3").arg(m_carousel->id).arg(page).arg(m_carousel->sources.value(page));
}

QString MixedCarouselView::indicatorText() const
{
    const int n = count();
    // An empty list reads 0/0; otherwise it is the state index modulo count, one-based.
    return QStringLiteral("%1/%2").arg(n ? m_state->index() % n + 1 : 0).arg(n);
}

ComponentView *MixedCarouselView::pageView(int page) const
{
    auto found = m_pages.find(page);
    return found == m_pages.end() ? nullptr : found->second.view;
}

VideoItemView *MixedCarouselView::playingVideo() const
{
    // Null when the shown page is unbuilt or is not a video player.
    return qobject_cast<VideoItemView *>(pageView(m_state->index()));
}

// Returns false for another type, an empty source list or a change between interactive and
// non-interactive. New sources or a new fit delete every built page so they are rebuilt. The state
// hears of any change of component or active flag.
bool MixedCarouselView::updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext)
{
    auto carousel = std::dynamic_pointer_cast<const MixedCarouselComponent>(component);
    if (!carousel || carousel->sources.isEmpty() || renderContext.interactive() != m_interactive)
        return false;
    const bool changed = carousel != m_carousel || renderContext.isActive != m_active;
    const bool newContent = carousel->sources != m_carousel->sources || carousel->fit != m_carousel->fit;
    m_carousel = std::move(carousel);
    m_active = renderContext.isActive;
    if (newContent) {
        for (auto &[page, built] : m_pages)
            delete built.view;
        m_pages.clear();
    }
    layoutStrip();
    if (changed)
        m_state->componentChanged();
    m_indicator->update();
    return true;
}

void MixedCarouselView::slideTo(int target)
{
    QPointer<MixedCarouselView> self(this);
    // The offset is target × width; page 2 of 300-wide pages scrolls to 600. The QPointer guards
    // the completion in case the view is gone.
    m_strip->animateTo(target * size().width(), kSlideMs, easeInOut(), [self, target] {
        if (self)
            self->arrived(target);
    });
}

// Tells the state first, so pageKey and syncPages see the new index.
void MixedCarouselView::arrived(int page)
{
    m_state->pageChanged(page);
    syncPages();
    m_indicator->update();
}

void MixedCarouselView::resized()
{
    layoutStrip();
}

// The content length is count × width. Unless a slide is running, the offset snaps to the current
// page, clamped to the last page. Built pages are placed and sized for the new geometry before
// syncPages adds or drops pages.
void MixedCarouselView::layoutStrip()
{
    const double width = size().width();
    m_strip->setContentLength(count() * width);
    if (!m_strip->isAnimating())
        m_strip->jumpTo(std::min(m_state->index(), std::max(0, count() - 1)) * width);
    for (auto &[page, built] : m_pages) {
        built.view->setPos(page * width, 0);
        built.view->setSize(QSizeF(width, size().height()));
    }
    syncPages();
}

// Images are keyed by source. A video is keyed by its identity only when it is the shown page and
// videos play; otherwise all video placeholders share one key. A change of either condition
// therefore rebuilds the page.
QString MixedCarouselView::pageKey(int page) const
{
    const QString source = m_carousel->sources.value(page);
    if (!isVideo(page))
        return QStringLiteral("image-") + source;
    if (page == m_state->index() && playsVideos())
        return videoIdentity(page);
    return QStringLiteral("video-placeholder");
}

// Builds the three kinds that pageKey tells apart. The ended callback calls videoEnded only while
// that page is still the one shown.
ComponentViewPtr MixedCarouselView::buildPage(int page)
{
    const QString source = m_carousel->sources.value(page);
    if (!isVideo(page))
        return buildConfiguredImage(m_context, 0, m_carousel->fit, source);
    if (page != m_state->index() || !playsVideos())
        return std::make_unique<VideoPagePlaceholder>();
    QPointer<MixedCarouselView> self(this);
    auto ended = [self, page] {
        if (self && self->m_state->index() == page)
            self->m_state->videoEnded();
    };
    return std::make_unique<VideoItemView>(m_context, VideoItemView::Parameters{source, false, 1, ended, ended});
}

void MixedCarouselView::syncPages()
{
    const double width = size().width();
    // Nothing is built before the view has a width.
    if (width <= 0)
        return;
    // Pages in sight and the page on show are built; the rest let go of their views.
    const double left = m_strip->offset();
    // Example: width 300 and offset 450 give first = 1 and last = ceil(750/300) - 1 = 2, so pages
    // 1 and 2 are in sight.
    const int first = std::max(0, int(std::floor(left / width)));
    const int last = std::min(count() - 1, int(std::ceil((left + width) / width)) - 1);
    const int current = m_state->index();
    // Drops pages past the end, pages out of sight that are not current, and pages whose key no
    // longer matches.
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        const int page = it->first;
        const bool wanted = page < count() && ((page >= first && page <= last) || page == current);
        if (!wanted || it->second.key != pageKey(page)) {
            delete it->second.view;
            it = m_pages.erase(it);
        } else {
            ++it;
        }
    }
    // The extra pass at last+1 stands for the current page, so it is built even when scrolled out
    // of sight; pages already built are skipped.
    for (int page = first; page <= last + 1; ++page) {
        const int index = page == last + 1 ? current : page;
        if (index < 0 || index >= count() || m_pages.count(index))
            continue;
        ComponentViewPtr view = buildPage(index);
        view->setParentItem(m_strip->content());
        view->setPos(index * width, 0);
        view->setSize(QSizeF(width, size().height()));
        // The view is parented to the strip content, and m_pages keeps its raw pointer; it is
        // deleted when dropped or when the content changes.
        m_pages[index] = {pageKey(index), view.release()};
    }
}

// Fills the box black beneath the pages.
void MixedCarouselView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(boxRect(), Qt::black);
}

void MixedCarouselView::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // A slide under way finishes first.
    if (!m_interactive || count() < 2 || m_strip->isAnimating()) {
        // Non-interactive presses are ignored; interactive ones are accepted even when no drag
        // starts.
        event->setAccepted(m_interactive);
        return;
    }
    event->accept();
    m_pressed = true;
    m_pressAt = event->pos();
    m_pressOffset = m_strip->offset();
    m_pressMs = m_context.clockSource().elapsedMs();
}

void MixedCarouselView::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Acts only after a press that started a drag.
    if (!m_pressed)
        return;
    // The strip follows the finger within the neighbouring pages.
    const double width = size().width();
    const double base = m_state->index() * width;
    // Example: width 300 on page 2 (base 600): dragging 50 right from offset 600 gives 550, and
    // any drag is held within 300..900.
    const double offset = std::clamp(m_pressOffset - (event->pos().x() - m_pressAt.x()), base - width, base + width);
    m_strip->jumpTo(offset);
}

void MixedCarouselView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    mouseMoveEvent(event);
    runGuarded(QStringLiteral("混播: "), [&] {
        // Turns when the drag exceeds 20% of the width or moves faster than 300 units per second;
        // 40 units in 100 ms is 400 per second and turns. The target is clamped, so there is no
        // wrap at the ends. The strip always animates, snapping back when the target is unchanged,
        // and arrived runs only on a change.
        const double travel = event->pos().x() - m_pressAt.x();
        const double seconds = std::max<qint64>(1, m_context.clockSource().elapsedMs() - m_pressMs) / 1000.0;
        const bool turn = std::abs(travel) > size().width() * kSwipeShare || std::abs(travel) / seconds > kSwipeVelocity;
        int target = m_state->index();
        if (turn)
            target = std::clamp(target + (travel < 0 ? 1 : -1), 0, count() - 1);
        QPointer<MixedCarouselView> self(this);
        const bool changes = target != m_state->index();
        m_strip->animateTo(target * size().width(), kSlideMs, easeInOut(), [self, target, changes] {
            if (self && changes)
                self->arrived(target);
        });
    });
}

} // namespace orv
