/*
 * Shows photo-wall images as tilted white cards in a vertical PhotoGridView, where one card can be
 * selected to grow while the others dim. Each Card holds two Tweens, for scale and opacity;
 * select() retargets them and calls startFrames(), and frameStep() steps every existing card and
 * returns whether any still moves. A card made on scroll is stepped to the current time at once,
 * so it shows at once in the state the selection gives it. Cards paint from a cached image already
 * carrying their rotation, scale and sub-pixel offset, rebuilt only when that transform changes or
 * the card asks for a repaint.
 */
#include "widgets/component_system/views/photo_wall/photo_wall_3d_view.h"

#include "core/ui/easing_curves.h"
#include "models/components/photo_wall_component.h"
#include "widgets/component_system/configured_image_view.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/views/photo_wall/photo_grid_view.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

constexpr double kPadding = 5;
constexpr double kCardRadius = 6;
constexpr double kPhotoRadius = 3;

// A value moving to a target over 260 ms on a curve.
struct Tween
{
    double from = 0;
    double to = 0;
    qint64 start = 0;
    bool eased = false;

    double at(qint64 now) const
    {
        // t is the elapsed fraction of kCardMs, clamped to 0..1, so before the start the value is
        // from and afterwards it is to.
        const double t = std::clamp(double(now - start) / PhotoWall3DView::kCardMs, 0.0, 1.0);
        // Scale eases out; opacity moves linearly.
        const double k = eased ? easeOutCurve().valueForProgress(t) : t;
        return from + (to - from) * k;
    }
    bool done(qint64 now) const { return now - start >= PhotoWall3DView::kCardMs; }
};

} // namespace

class PhotoWall3DView::Card : public ComponentView
{
public:
    Card(const ComponentBuildContext &context, const QString &source, ComponentFit fit, int index, bool selected,
         bool anySelected)
        : m_index(index), m_selected(selected)
    {
        // The photo clips itself to its rounded corners.
        m_photo = new ComponentView;
        m_photo->setParentItem(this);
        m_image = static_cast<ConfiguredImageView *>(
            m_photo->addFillingChild(buildConfiguredImage(context, kPhotoRadius, fit, source)));
        // A tilted card with its shadow and rounded clips is costly to draw, and a turned
        // picture costs a transformed fill on every frame: the card keeps itself and its
        // loaded photo as one picture already tilted and scaled on the screen, which a frame
        // copies as it is (a scroll step only moves it). Until the photo is loaded its own
        // view draws it, with its progress or failure notice.
        connect(m_image, &ConfiguredImageView::settled, this, [this] { photoChanged(); });
        photoChanged();
        // from equals to, so a new card shows its target at once, whatever the time.
        m_scale = Tween{target(selected, anySelected).first, target(selected, anySelected).first, 0, true};
        m_opacity = Tween{target(selected, anySelected).second, target(selected, anySelected).second, 0, false};
    }

    static std::pair<double, double> target(bool selected, bool anySelected)
    {
        // A selected card scales to 1.08 and the others to 0.92. With no selection every card is
        // opaque; with one, only the selected card stays at 1 and the rest drop to 0.7.
        return {selected ? 1.08 : 0.92, !anySelected || selected ? 1.0 : 0.7};
    }

    void retarget(bool selected, bool anySelected, qint64 now)
    {
        m_selected = selected;
        const auto [scale, opacity] = target(selected, anySelected);
        // Each tween restarts from its current value, so a retarget in mid-move carries on from
        // there instead of jumping.
        m_scale = Tween{m_scale.at(now), scale, now, true};
        m_opacity = Tween{m_opacity.at(now), opacity, now, false};
        update();
    }

    bool step(qint64 now)
    {
        m_now = now;
        apply();
        // True while either tween still runs.
        return !(m_scale.done(now) && m_opacity.done(now));
    }

    double scaleNow() const { return m_scale.at(m_now); }
    double opacityNow() const { return m_opacity.at(m_now); }

    void apply()
    {
        const QPointF c = boxRect().center();
        const double s = scaleNow();
        // Turns and scales about the box centre: moves the centre to the origin, rotates by the
        // index's tilt, scales, then moves back.
        const QTransform t = QTransform::fromTranslate(-c.x(), -c.y()) * QTransform().rotateRadians(tilt(m_index))
            * QTransform::fromScale(s, s) * QTransform::fromTranslate(c.x(), c.y());
        setTransform(t);
        setOpacity(opacityNow());
    }

    // The box and the shadow around it (the widest: the selected card's).
    QRectF boundingRect() const override { return boxRect().adjusted(-9, -9, 9, 15); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *) override
    {
        // The world transform is split into whole pixels and a remainder. The cache is keyed on
        // the remainder, so a move by whole pixels reuses it: an offset of (120.4, 37.75) gives
        // whole (120, 37) and a remainder of (0.4, 0.75).
        const QTransform world = painter->worldTransform();
        const QPointF offset(world.dx(), world.dy());
        const QPoint whole(int(std::floor(offset.x())), int(std::floor(offset.y())));
        const QTransform linear(world.m11(), world.m12(), world.m13(), world.m21(), world.m22(), world.m23(),
                                offset.x() - whole.x(), offset.y() - whole.y(), world.m33());
        if (m_cache.isNull() || m_cacheTransform != linear) {
            // The mapped shadow bounds, grown by 1 px on each side for antialiased edges.
            const QRect area = linear.mapRect(boundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
            m_cache = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
            m_cache.fill(Qt::transparent);
            m_cacheOrigin = area.topLeft();
            m_cacheTransform = linear;
            QPainter picture(&m_cache);
            picture.setRenderHints(painter->renderHints());
            picture.setTransform(linear * QTransform::fromTranslate(-area.left(), -area.top()));
            paintCard(picture);
            // A loaded photo goes into the cache at the photo view's position; otherwise the photo
            // view draws itself with its own state.
            if (m_photoDrawn) {
                picture.translate(m_photo->pos());
                m_image->paint(&picture, option, nullptr);
            }
        }
        painter->save();
        // Drawn with an identity transform at the whole-pixel offset plus the cache origin, so the
        // cached pixels land one to one without resampling.
        painter->setWorldTransform(QTransform());
        painter->drawImage(whole + m_cacheOrigin, m_cache);
        painter->restore();
    }

protected:
    void resized() override
    {
        // The photo sits 5 px inside the card on every side, floored at 0 for small cards.
        m_photo->setPos(kPadding, kPadding);
        m_photo->setSize(QSizeF(std::max(0.0, size().width() - 2 * kPadding),
                                std::max(0.0, size().height() - 2 * kPadding)));
        apply();
        // The cache was drawn at the old size, so it is dropped.
        m_cache = QImage();
    }

    void update()
    {
        // Each repaint requested through this method drops the cache first, so the next paint
        // rebuilds it.
        m_cache = QImage();
        ComponentView::update();
    }

private:
    void photoChanged()
    {
        // A loaded photo is drawn into the card's picture; its own view stays out of sight.
        m_photoDrawn = m_image->state() == ConfiguredImageView::State::loaded;
        m_photo->setOpacity(m_photoDrawn ? 0 : 1);
        update();
    }

    void paintCard(QPainter &painter_) const
    {
        QPainter *painter = &painter_;
        const QRectF box = boxRect();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        // The shadow: a few stacked, widening rounded rectangles standing in for the blur.
        const double alpha = m_selected ? 0.45 : 0.25;
        const double dy = m_selected ? 6 : 3;
        const double blur = m_selected ? 18 : 8;
        const int rings = 4;
        // Drawn from largest to smallest, each ring adding alpha / 5, so where all four overlap
        // the shadow reaches 4/5 of alpha (0.36 when selected). The selected ring grows 9 px and
        // drops 6, which reaches the 9 and 15 px margins of boundingRect().
        for (int i = rings; i >= 1; --i) {
            const double grow = blur / 2 * i / rings;
            painter->setBrush(QColor::fromRgbF(0, 0, 0, float(alpha / (rings + 1))));
            painter->drawRoundedRect(box.translated(0, dy).adjusted(-grow, -grow, grow, grow), kCardRadius + grow,
                                     kCardRadius + grow);
        }
        painter->setBrush(Qt::white);
        // The card face goes last, over the shadow.
        painter->drawRoundedRect(box, kCardRadius, kCardRadius);
    }

    int m_index;
    bool m_selected;
    ComponentView *m_photo;
    ConfiguredImageView *m_image;
    bool m_photoDrawn = false;
    QImage m_cache;           // the card as drawn on the screen, at m_cacheOrigin
    QPoint m_cacheOrigin;     // relative to the whole-pixel part of the card's offset
    QTransform m_cacheTransform; // the transform drawn with, less that whole-pixel offset
    Tween m_scale;
    Tween m_opacity;
    qint64 m_now = 0;
};

PhotoWall3DView::PhotoWall3DView(const ComponentBuildContext &context,
                                 std::shared_ptr<const PhotoWallComponent> component, bool interactive)
    : PhotoWallEffectView(context, std::move(component), interactive, true), m_scroll(context.clockSource(), {})
{
    m_grid = static_cast<PhotoGridView *>(addFillingChild(std::make_unique<PhotoGridView>(m_scroll, [this](int i) {
        const PhotoWallComponent &c = *m_component;
        // value(i) returns an empty source for an index past the image list.
        auto card = std::make_unique<Card>(m_context, c.images.value(i), c.fit, i, m_selected == i,
                                           m_selected.has_value());
        // Stepping to now applies the transform and opacity before the card first shows.
        card->step(nowMs());
        return ComponentViewPtr(std::move(card));
    })));
    // Sets input and layout, which builds the first cells.
    componentChanged(true);
}

PhotoWall3DView::~PhotoWall3DView() = default;

void PhotoWall3DView::componentChanged(bool)
{
    const PhotoWallComponent &c = *m_component;
    // The tap callback exists only for interactive builds; otherwise the grid takes no mouse
    // buttons unless user scrolling is on.
    m_grid->setInput(m_interactive, m_interactive ? std::function<void(int)>([this](int i) { tapCard(i); }) : nullptr);
    m_grid->setLayout(int(c.images.size()), c.columns, c.spacing, false);
}

void PhotoWall3DView::resized()
{
    // Each resize remakes every card from the factory, with tweens set straight to the current
    // selection's targets.
    m_grid->rebuildCells();
}

void PhotoWall3DView::tapCard(int index)
{
    if (!m_interactive)
        return;
    // Tapping the selected card clears the selection.
    select(m_selected == index ? std::nullopt : std::optional<int>(index));
}

void PhotoWall3DView::cycleStep(int count)
{
    if (count <= 0)
        return;
    // No selection counts as index 0, so the first step selects 1; with 5 images, selection 4
    // wraps to 0. A count of 0 or less returns early, before a modulo by zero.
    select((m_selected.value_or(0) + 1) % count);
}

void PhotoWall3DView::select(std::optional<int> index)
{
    m_selected = index;
    const qint64 now = nowMs();
    // Only cards that exist are retarget; others take the selection when the factory makes them.
    for (auto it = m_grid->cells().constBegin(); it != m_grid->cells().constEnd(); ++it)
        static_cast<Card *>(it.value())->retarget(m_selected == it.key(), m_selected.has_value(), now);
    startFrames();
}

bool PhotoWall3DView::frameStep(qint64 now)
{
    bool more = false;
    for (ComponentView *cell : m_grid->cells())
        more = static_cast<Card *>(cell)->step(now) || more;
    return more;
}

double PhotoWall3DView::cardScale(int index) const
{
    const Card *card = static_cast<const Card *>(m_grid->cells().value(index));
    // An index without a view gives 0.
    return card ? card->scaleNow() : 0;
}

double PhotoWall3DView::cardOpacity(int index) const
{
    const Card *card = static_cast<const Card *>(m_grid->cells().value(index));
    return card ? card->opacityNow() : 0;
}

} // namespace orv
