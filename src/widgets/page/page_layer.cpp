#include "widgets/page/page_layer.h"

#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <bit>
#include <limits>

namespace orv {

// Draws the item and its children from the pixmap that the effect source keeps until one
// of them changes.
class PageLayer::LayerEffect : public QGraphicsEffect
{
public:
    explicit LayerEffect(PageLayer &layer) : m_layer(layer) {}

    // Turned on or off; the first frame after turning on renders afresh.
    void setDrawn(bool drawn)
    {
        if (drawn && !isEnabled())
            m_fresh = true;
        setEnabled(drawn);
    }

protected:
    void sourceChanged(ChangeFlags flags) override
    {
        if (flags & SourceInvalidated)
            m_fresh = true;
    }

    void draw(QPainter *painter) override
    {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        if (!pixmap.isNull()) {
            reserveCacheRoom(pixmap.size());
            // A copy pixel for pixel: no filtering or edge smoothing, which would take
            // the raster engine's slow path for the whole page.
            painter->save();
            painter->setWorldTransform(QTransform());
            painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->drawPixmap(offset, pixmap);
            painter->restore();
        }
        const bool fresh = m_fresh;
        m_fresh = false;
        m_layer.layerDrawn(fresh);
    }

private:
    PageLayer &m_layer;
    bool m_fresh = true;
};

PageLayer::PageLayer(ClockSource *clock, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_pause((clock ? *clock : ClockSource::system()).createTimer())
{
    setFlag(ItemHasNoContents);
    setAcceptedMouseButtons(Qt::NoButton);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPauseMs);
    connect(m_pause.get(), &ClockTimer::timeout, this, [this] {
        m_history = 0;
        applyEffectState();
    });
    m_effect = new LayerEffect(*this);
    setGraphicsEffect(m_effect); // owned by the item from here
    applyEffectState();
}

PageLayer::~PageLayer() = default;

void PageLayer::setSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    prepareGeometryChange();
    m_size = size;
}

void PageLayer::setFlattened(bool flattened)
{
    if (flattened == m_flattened)
        return;
    m_flattened = flattened;
    m_history = 0;
    m_pause->stop();
    applyEffectState();
}

bool PageLayer::isPaused() const
{
    return m_pause->isActive();
}

bool PageLayer::isDrawnAsLayer() const
{
    return m_flattened && !isPaused();
}

void PageLayer::layerDrawn(bool fresh)
{
    m_history = ((m_history << 1) | (fresh ? 1u : 0u)) & ((1u << kWindow) - 1);
    if (std::popcount(m_history) >= kFreshLimit) {
        m_pause->start();
        applyEffectState();
    }
}

void PageLayer::applyEffectState()
{
    m_effect->setDrawn(isDrawnAsLayer());
}

void PageLayer::reserveCacheRoom(const QSize &devicePixels)
{
    // The layer shares the cache with the components' and the background's own caches; with
    // Qt's default limit (10 MB) a layer of a full HD page would push them out, and a larger
    // screen's layer would not fit at all.
    const qint64 layerKb = qint64(devicePixels.width()) * devicePixels.height() * 4 / 1024;
    const qint64 wantedKb = std::min<qint64>(4 * layerKb, std::numeric_limits<int>::max());
    if (QPixmapCache::cacheLimit() < wantedKb)
        QPixmapCache::setCacheLimit(int(wantedKb));
}

void PageLayer::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

} // namespace orv
