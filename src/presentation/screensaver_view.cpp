/*
 * Shows a full-screen slideshow of the screensaver's image sources and reports any press as
 * activity. The list, interval and fit come from the Options when given, else from the app
 * settings, and video sources are dropped. showSlide builds a ConfiguredImageView for the current
 * index and keeps it hidden as m_pending until it settles, while the previous slide, m_item, stays
 * visible; replaceItem then swaps them and deletes what is replaced. The clock timer calls next,
 * which advances the index, shows the slide and restarts the timer through prepareItem.
 */
#include "presentation/screensaver_view.h"

#include "core/services/media_service.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "core/ui/app_icons.h"
#include "models/settings/app_settings.h"
#include "widgets/component_system/configured_image_view.h"
#include "widgets/component_system/rendering_helpers.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace orv {

namespace {

constexpr double kHintIconSize = 72;
constexpr int kHintFontPixels = 22;
const QColor kHintColor(255, 255, 255, 180);

} // namespace

ScreensaverView::ScreensaverView(Options options, QWidget *parent)
    : QGraphicsView(parent), m_options(std::move(options)), m_scene(new QGraphicsScene(this))
{
    setObjectName(QStringLiteral("screensaver-view"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setBackgroundBrush(Qt::black);
    setFocusPolicy(Qt::NoFocus);
    setScene(m_scene);

    // An injected clock wins, else the build context's clock.
    ClockSource &clock = m_options.clock ? *m_options.clock : m_options.context.clockSource();
    m_timer = clock.createTimer();
    connect(m_timer.get(), &ClockTimer::timeout, this, [this] { next(); });

    // The first slide appears at once; the timer starts only when there are sources to cycle.
    showSlide();
    prepareItem();
}

ScreensaverView::~ScreensaverView()
{
    m_timer.reset();
}

QString ScreensaverView::hintText()
{
    return QStringLiteral("尚未添加屏保内容\n请在节目设置-播放控制中添加屏保图片");
}

std::shared_ptr<const AppSettings> ScreensaverView::settings() const
{
    return settingsOrDefaults(m_options.settings ? m_options.settings() : nullptr);
}

QStringList ScreensaverView::sources() const
{
    // A given list replaces the settings' list entirely, an empty one included.
    const QStringList given = m_options.sources ? *m_options.sources : settings()->screensaverSources;
    QStringList images;
    for (const QString &source : given) {
        // Only sources detected as video are dropped; anything else is kept as an image.
        if (MediaService::detectKind(source) != MediaKind::video)
            images << source;
    }
    return images;
}

int ScreensaverView::intervalSeconds() const
{
    const int given = m_options.intervalSeconds ? *m_options.intervalSeconds
                                                : settings()->screensaverIntervalSeconds;
    // Out-of-range values are pulled to the nearest bound instead of being rejected.
    return std::clamp(given, kMinIntervalSeconds, kMaxIntervalSeconds);
}

ComponentFit ScreensaverView::fit() const
{
    return m_options.fit ? *m_options.fit : settings()->screensaverFit;
}

bool ScreensaverView::isSlideTimerActive() const
{
    return m_timer->isActive();
}

void ScreensaverView::refresh()
{
    // A running timer is left alone so a settings change does not reset the current slide's time;
    // a stopped one starts if sources now exist.
    showSlide();
    if (sources().isEmpty())
        m_timer->stop();
    else if (!m_timer->isActive())
        prepareItem();
}

void ScreensaverView::prepareItem()
{
    // Stopping first makes every call a restart: the next slide comes a full interval later, e.g.
    // 10 s gives start(10000).
    m_timer->stop();
    if (!sources().isEmpty())
        m_timer->start(intervalSeconds() * 1000);
}

void ScreensaverView::next()
{
    const qsizetype count = sources().size();
    // With no sources the index stays put; with three sources index 2 becomes 0.
    if (count > 0)
        m_index = int((m_index + 1) % count);
    showSlide();
    prepareItem();
}

void ScreensaverView::showSlide()
{
    const QStringList list = sources();
    if (list.isEmpty()) {
        m_shownSource.clear();
        replaceItem(nullptr);
        viewport()->update();
        return;
    }
    // The modulo keeps an index from a longer list in range: index 4 over three sources shows the
    // second.
    const QString source = list.at(m_index % list.size());
    const ComponentFit currentFit = fit();
    // Same source and fit with a slide shown or loading: nothing is rebuilt, so refresh can call
    // this freely.
    if (source == m_shownSource && currentFit == m_shownFit && (m_item || m_pending))
        return;
    m_shownSource = source;
    m_shownFit = currentFit;

    // Ownership passes to the scene at addItem; replaceItem deletes the item once something
    // replaces it.
    ComponentView *item = buildConfiguredImage(m_options.context, 0, currentFit, source).release();
    m_scene->addItem(item);
    placeItem(item);
    auto *image = qobject_cast<ConfiguredImageView *>(item);
    // Any view other than a loading image replaces the slide at once.
    if (!image || image->state() != ConfiguredImageView::State::loading) {
        replaceItem(item);
        viewport()->update();
        return;
    }
    // The slide before stays until the new picture is ready, so slides never flash black.
    delete m_pending;
    m_pending = image;
    image->setVisible(false);
    connect(image, &ConfiguredImageView::settled, this, [this, image] {
        // A settle arriving after another slide has taken this one's place does nothing.
        if (m_pending != image)
            return;
        m_pending = nullptr;
        replaceItem(image);
    });
    viewport()->update();
}

void ScreensaverView::replaceItem(ComponentView *item)
{
    // The pending item is deleted unless it is the one taking over; passing null clears both
    // slots.
    if (m_pending && m_pending != item)
        delete m_pending;
    m_pending = nullptr;
    if (m_item != item)
        delete m_item;
    m_item = item;
    if (item)
        item->setVisible(true);
}

void ScreensaverView::placeItem(ComponentView *item) const
{
    item->setPos(0, 0);
    // Each slide fills the viewport; resizeEvent places both slots again.
    item->setSize(viewport()->size());
}

void ScreensaverView::mousePressEvent(QMouseEvent *event)
{
    // Events are accepted and the base handlers are not called, so scene items never see the
    // pointer and it does not reach the parent.
    event->accept();
    // The callback may end the screensaver; its owner removes this view later.
    if (m_options.onActivity)
        m_options.onActivity();
}

void ScreensaverView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click counts as activity like a press.
    mousePressEvent(event);
}

void ScreensaverView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void ScreensaverView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void ScreensaverView::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

void ScreensaverView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    const QSize size = viewport()->size();
    // The scene rect matches the viewport in pixels, so the hint's centre and the items' size
    // share one coordinate space.
    m_scene->setSceneRect(0, 0, size.width(), size.height());
    setSceneRect(m_scene->sceneRect());
    for (ComponentView *item : {m_item, m_pending}) {
        if (item)
            placeItem(item);
    }
}

void ScreensaverView::drawForeground(QPainter *painter, const QRectF &)
{
    if (!showsHint())
        return;
    const QRectF area = sceneRect();
    const QPointF centre = area.center();
    painter->save();
    // The icon sits above the centre with a 16 px gap; the text starts at the centre and spans the
    // lower half.
    paintAppIcon(*painter, QRectF(centre.x() - kHintIconSize / 2, centre.y() - kHintIconSize - 16,
                                  kHintIconSize, kHintIconSize),
                 AppIconGlyph::hourglassEmpty, kHintIconSize, kHintColor);
    QFont font = painter->font();
    font.setPixelSize(kHintFontPixels);
    painter->setFont(font);
    painter->setPen(kHintColor);
    painter->drawText(QRectF(area.left(), centre.y(), area.width(), area.height() / 2),
                      Qt::AlignHCenter | Qt::AlignTop, hintText());
    painter->restore();
}

} // namespace orv
