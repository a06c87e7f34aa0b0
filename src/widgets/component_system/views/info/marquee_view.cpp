/*
 * Scrolls one line of marquee text with a looping QVariantAnimation that runs v from 0 to 1 per
 * period. relayout measures the line and the box, derives the period from travel and speed, and
 * passes it to restartWithPeriod. That defers applyPeriod to the event loop, which retimes the
 * controller while keeping its fraction. paint maps v to a position through offsetAt and copies a
 * line image cached per device scale, or draws the static text under other transforms. hasWork and
 * runningChanged tie the controller to the live base's running state.
 */
#include "widgets/component_system/views/info/marquee_view.h"

#include "core/ui/argb_color.h"
#include "models/components/marquee_component.h"
#include "widgets/component_system/text_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace orv {

namespace {

// The controller's length before the first build gives it the real one.
constexpr int kNominalPeriod = 1000;

QFont marqueeFont(const MarqueeComponent &c)
{
    return componentFont({}, c.fontSize, QFont::DemiBold);
}

} // namespace

MarqueeView::MarqueeView(std::shared_ptr<const MarqueeComponent> component) : m_component(std::move(component))
{
    // Parented to the view, so it is deleted with it; a loop count of −1 repeats the 0→1 run
    // endlessly.
    m_controller = new QVariantAnimation(this);
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    m_controller->setDuration(kNominalPeriod);
    m_controller->setLoopCount(-1);
    // It changes every frame: an item cache would only add a second copy per frame.
    setData(kUncachedItemKey, true);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this] {
        if (stillShown())
            update();
    });
    // With no size yet m_available is 0, so no period is recorded until resized supplies a real
    // length.
    relayout();
}

MarqueeView::~MarqueeView()
{
    m_controller->stop();
}

int MarqueeView::periodFor(double extent, double available, double speed)
{
    // Example: a 200-pixel line in a 300-pixel box at 100 pixels per second travels 500 pixels,
    // giving lround(500 / 100 * 1000) = 5000 ms.
    return int(std::lround((extent + available) / speed * 1000));
}

double MarqueeView::offsetAt(MarqueeDirection direction, double extent, double available, double v)
{
    // With extent 200 and available 300 (travel 500), left and up give 300 at v = 0 (just past the
    // far edge) and −200 at v = 1. Right and down give −200 at v = 0 and 300 at v = 1.
    const double travel = extent + available;
    if (direction == MarqueeDirection::left || direction == MarqueeDirection::up)
        return available - travel * v;
    return -extent + travel * v;
}

double MarqueeView::value() const
{
    return m_controller->currentValue().toDouble();
}

bool MarqueeView::vertical() const
{
    return m_component->direction == MarqueeDirection::up || m_component->direction == MarqueeDirection::down;
}

QPointF MarqueeView::textPosition() const
{
    const double offset = offsetAt(m_component->direction, m_extent, m_available, value());
    if (vertical())
        return QPointF((size().width() - m_textSize.width()) / 2, offset);
    return QPointF(offset, (size().height() - m_textSize.height()) / 2);
}

bool MarqueeView::updateComponent(const std::shared_ptr<const BaseComponent> &component,
                                  const ComponentRenderContext &)
{
    auto marquee = std::dynamic_pointer_cast<const MarqueeComponent>(component);
    if (!marquee)
        return false;
    m_component = std::move(marquee);
    relayout();
    return true;
}

void MarqueeView::resized()
{
    relayout();
}

void MarqueeView::relayout()
{
    const MarqueeComponent &c = *m_component;
    QString line = c.text;
    // Newlines become spaces so the text stays one scrolling line.
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QFont font = marqueeFont(c);
    const QFontMetricsF metrics(font);
    m_text.setText(line);
    m_text.setTextFormat(Qt::PlainText);
    m_text.setTextOption(QTextOption(Qt::AlignLeft));
    m_text.prepare(QTransform(), font);
    // An empty line measures 0 by 0, which makes m_extent 0: paint then draws only the background
    // and hasWork is false.
    m_textSize = QSizeF(line.isEmpty() ? 0 : metrics.horizontalAdvance(line), line.isEmpty() ? 0 : metrics.height());
    // Dropping the image and its scale makes textImage rasterise again with the new text, font or
    // colours on the next paint.
    m_textImage = QImage();
    m_imageScale = 0;
    m_extent = vertical() ? m_textSize.height() : m_textSize.width();
    m_available = vertical() ? size().height() : size().width();
    // Without a positive extent and length no new period is recorded; hasWork then turns false
    // through the same two values.
    if (m_extent > 0 && m_available > 0)
        restartWithPeriod(periodFor(m_extent, m_available, c.speed));
    updateRunning();
    update();
}

void MarqueeView::restartWithPeriod(int period)
{
    // An unchanged period, such as after a resize that leaves extent plus available equal, skips
    // retiming so the scroll does not stutter.
    if (period == m_recordedPeriod)
        return;
    m_recordedPeriod = period;
    // After the frame being built has been drawn; dropped with the view.
    QTimer::singleShot(0, this, [this, period] { applyPeriod(period); });
}

void MarqueeView::applyPeriod(int period)
{
    if (period != m_recordedPeriod)
        return; // a newer period came meanwhile
    // The fraction is taken before stopping so the text keeps its place: v = 0.4 under a new 6000
    // ms period resumes at 2400 ms.
    const double v = value();
    m_controller->stop();
    m_controller->setDuration(period);
    m_appliedPeriod = period;
    if (isRunning())
        m_controller->start();
    // The time is set after start because starting a stopped forward animation begins at time 0.
    m_controller->setCurrentTime(int(std::lround(v * period)));
    updateRunning();
}

bool MarqueeView::hasWork() const
{
    // Requires the applied period so the controller never runs with the nominal 1000 ms duration
    // before the real one is set.
    return m_appliedPeriod > 0 && m_extent > 0 && m_available > 0;
}

void MarqueeView::runningChanged(bool running)
{
    runController(*m_controller, running);
}

const QImage &MarqueeView::textImage(double scale)
{
    if (m_imageScale == scale && !m_textImage.isNull())
        return m_textImage;
    m_imageScale = scale;
    // Example: a 200 × 20 line at scale 1.5 gives a 302 × 32 pixel image.
    const QSize pixels = (m_textSize * scale).toSize() + QSize(2, 2);
    // Over the raster engine's limits (a very long line at a large size): draw it directly.
    if (pixels.width() > 32767 || pixels.height() > 32767) {
        // A null image makes paint take the direct drawStaticText path.
        m_textImage = QImage();
        return m_textImage;
    }
    // On an opaque background the line is cached on that background: each frame then copies
    // pixels instead of blending them.
    const QColor background = argbColor(m_component->backgroundColor);
    const bool opaque = background.alpha() == 255;
    // RGB32 has no alpha, so copying it replaces pixels without blending.
    m_textImage = QImage(pixels, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    m_textImage.fill(opaque ? background : QColor(Qt::transparent));
    QPainter p(&m_textImage);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    p.setFont(marqueeFont(*m_component));
    p.setPen(argbColor(m_component->textColor));
    p.drawStaticText(QPointF(), m_text);
    return m_textImage;
}

void MarqueeView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painting();
    const MarqueeComponent &c = *m_component;
    painter->fillRect(boxRect(), argbColor(c.backgroundColor));
    // Nothing to scroll: only the background is drawn.
    if (m_extent <= 0 || m_available <= 0)
        return;
    painter->save();
    painter->setClipRect(boxRect());
    const QTransform world = painter->worldTransform();
    // Unrotated and unsheared: the cached line is copied pixel for pixel at device scale.
    const bool plain = world.type() <= QTransform::TxScale && world.m11() > 0
                       && qFuzzyCompare(world.m11(), world.m22());
    const QImage &image = plain ? textImage(world.m11()) : m_textImage;
    // The transform is reset so the image is drawn at its own pixel size. The position is rounded
    // to whole device pixels so the copy is not resampled; restore brings the transform back.
    if (plain && !image.isNull()) {
        const QPointF device = world.map(textPosition());
        painter->resetTransform();
        painter->drawImage(QPointF(std::round(device.x()), std::round(device.y())), image);
    } else {
        painter->setFont(marqueeFont(c));
        painter->setPen(argbColor(c.textColor));
        painter->drawStaticText(textPosition(), m_text);
    }
    painter->restore();
}

} // namespace orv
