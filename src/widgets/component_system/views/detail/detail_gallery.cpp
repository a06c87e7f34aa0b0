/*
 * Shows pictures full-screen as pages on one horizontal strip in a private scene, one viewport
 * width apart, and turns pages by moving the strip left by an offset, either at once or through a
 * 260 ms animation. Only the shown page carries zoom and pan, and turning to another page resets
 * both. Presses, moves and releases tell a tap (close), a swipe (turn) and a drag of a zoomed page
 * (pan) apart, while pinch gestures and the wheel zoom about a point. A resize sizes every page to
 * the viewport again and re-places the strip without animation.
 */
#include "widgets/component_system/views/detail/detail_gallery.h"

#include "core/ui/app_icons.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/component_system/component_tap_area.h"
#include "widgets/component_system/rendering_helpers.h"

#include <QGestureEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace orv {

namespace {

constexpr int kTurnMs = 260;
constexpr int kTopInset = 16;


} // namespace

DetailGalleryView::DetailGalleryView(const ComponentBuildContext &context, QStringList sources, int startIndex,
                                     QWidget *parent)
    : QGraphicsView(parent), m_context(context), m_sources(std::move(sources)),
      m_index(std::clamp(startIndex, 0, std::max(0, int(m_sources.size()) - 1)))
{
    setObjectName(QStringLiteral("detailGallery"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundBrush(Qt::black);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScene(&m_scene);
    // The viewport must accept touch events for the grabbed pinch gestures to reach viewportEvent.
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    viewport()->grabGesture(Qt::PinchGesture);
    m_strip = new ComponentView; // carries the pages
    m_scene.addItem(m_strip);
    for (const QString &source : m_sources) {
        // release() hands each page from the unique pointer to the strip, which owns it in the
        // scene, so moving the strip moves all pages.
        ComponentView *page = buildConfiguredImage(m_context, 0, ComponentFit::contain, source).release();
        page->setParentItem(m_strip);
        m_pages.append(page);
    }

    m_counter = new QLabel(this);
    m_counter->setAlignment(Qt::AlignCenter);
    m_counter->setStyleSheet(QStringLiteral(
        "QLabel{color:white;background:rgba(0,0,0,140);border-radius:14px;padding:4px 14px;font-size:15px}"));
    m_close = new QToolButton(this);
    m_close->setToolTip(QStringLiteral("关闭"));
    m_close->setIcon(appIcon(AppIconGlyph::close, Qt::white));
    m_close->setIconSize(QSize(28, 28));
    m_close->setAutoRaise(true);
    m_close->setStyleSheet(QStringLiteral("QToolButton{background:rgba(0,0,0,100);border:none;border-radius:22px}"));
    m_close->setFixedSize(44, 44);
    connect(m_close, &QToolButton::clicked, this, &DetailGalleryView::closeRequested);

    m_turn = new QVariantAnimation(this);
    m_turn->setDuration(kTurnMs);
    m_turn->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_turn, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { placeStrip(value.toDouble()); });
    showPage(m_index, false);
}

DetailGalleryView::~DetailGalleryView()
{
    // Stopping the turn first keeps animation steps from moving the strip during teardown; the
    // scene is detached before the member scene is destroyed.
    m_turn->stop();
    setScene(nullptr);
}

QString DetailGalleryView::counterText() const
{
    return QStringLiteral("%1/%2").arg(m_index + 1).arg(m_sources.size());
}

ComponentView *DetailGalleryView::picture(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

void DetailGalleryView::showPage(int index, bool animated)
{
    // Because of this clamp, a swipe past the first or last page animates back to the current
    // page.
    index = std::clamp(index, 0, std::max(0, int(m_pages.size()) - 1));
    if (index != m_index) {
        m_index = index;
        m_zoom = 1;
        m_pan = {};
    }
    applyZoom();
    m_counter->setText(counterText());
    m_counter->adjustSize();
    m_counter->move((width() - m_counter->width()) / 2, kTopInset);
    // Page i sits at x = i × width, so its strip offset is the same: page 2 in a 400-pixel
    // viewport needs offset 800.
    const double target = m_index * double(viewport()->width());
    m_turn->stop();
    if (!animated || std::abs(target - m_stripOffset) < 0.5) {
        placeStrip(target);
        return;
    }
    // The turn starts from wherever the strip is now, such as mid-swipe, not from the old page's
    // slot.
    m_turn->setStartValue(m_stripOffset);
    m_turn->setEndValue(target);
    m_turn->start();
}

void DetailGalleryView::placeStrip(double offset)
{
    m_stripOffset = offset;
    m_strip->setX(-offset);
}

void DetailGalleryView::layOutPages()
{
    const QSizeF page = viewport()->size();
    m_scene.setSceneRect(QRectF(QPointF(), page));
    for (int i = 0; i < m_pages.size(); ++i) {
        m_pages.at(i)->setSize(page);
        // Scaling about the top-left corner makes a zoomed page grow right and down, which is the
        // range clampedPan lets it move back over.
        m_pages.at(i)->setTransformOriginPoint(0, 0);
    }
    applyZoom();
}

QPointF DetailGalleryView::clampedPan(QPointF pan) const
{
    // A zoomed picture may move until its edge meets the view's edge.
    const QSizeF page = viewport()->size();
    // At 2x in a 400-wide view the picture is 800 wide, leaving 400 spare, so pan.x may range over
    // -400..0.
    const double spareX = page.width() * (m_zoom - 1);
    const double spareY = page.height() * (m_zoom - 1);
    return {std::clamp(pan.x(), -spareX, 0.0), std::clamp(pan.y(), -spareY, 0.0)};
}

void DetailGalleryView::applyZoom()
{
    const QSizeF page = viewport()->size();
    m_pan = clampedPan(m_pan);
    for (int i = 0; i < m_pages.size(); ++i) {
        ComponentView *view = m_pages.at(i);
        // Only the shown page is scaled and panned, and the others stay unscaled in their slots; z
        // 1 draws the enlarged page over the neighbours it covers.
        const bool shown = i == m_index;
        view->setScale(shown ? m_zoom : 1);
        view->setPos(i * page.width() + (shown ? m_pan.x() : 0), shown ? m_pan.y() : 0);
        view->setZValue(shown ? 1 : 0);
    }
}

void DetailGalleryView::zoomBy(double factor, QPointF anchor)
{
    const double zoom = std::clamp(m_zoom * factor, kMinZoom, kMaxZoom);
    if (zoom == m_zoom)
        return;
    // The picture point under the anchor stays under it.
    const QPointF picturePoint = (anchor - m_pan) / m_zoom;
    m_zoom = zoom;
    m_pan = clampedPan(anchor - picturePoint * m_zoom);
    applyZoom();
}

bool DetailGalleryView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        // gesture() gives null when the event has no pinch; the scale factor is the change since
        // the previous step, so it multiplies the zoom, and the screen-coordinate centre is mapped
        // into the viewport.
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                zoomBy(pinch->scaleFactor(), viewport()->mapFromGlobal(pinch->centerPoint().toPoint()));
            // A pinch is no tap and no swipe.
            m_dragging = true;
            gestures->accept(pinch);
        }
        return true;
    }
    return QGraphicsView::viewportEvent(event);
}

void DetailGalleryView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_turn->stop();
    m_down = true;
    m_dragging = false;
    m_downPos = m_lastPos = event->position();
    event->accept();
}

void DetailGalleryView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_down)
        return;
    const QPointF position = event->position();
    // Until the pointer leaves the touch slop around the press point, the gesture still counts as
    // a tap.
    if (!m_dragging && QLineF(m_downPos, position).length() > ComponentTapArea::kTouchSlop)
        m_dragging = true;
    const QPointF delta = position - m_lastPos;
    m_lastPos = position;
    if (!m_dragging)
        return;
    if (m_zoom > kMinZoom) {
        m_pan = clampedPan(m_pan + delta);
        applyZoom();
    } else {
        // Unzoomed, the strip follows the finger: on page 1 of a 400-wide view, dragging 100
        // pixels left gives offset 500.
        placeStrip(m_index * double(viewport()->width()) - (position.x() - m_downPos.x()));
    }
}

void DetailGalleryView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_down || event->button() != Qt::LeftButton)
        return;
    m_down = false;
    if (!m_dragging) {
        emit closeRequested();
        return;
    }
    if (m_zoom > kMinZoom)
        return;
    const double moved = event->position().x() - m_downPos.x();
    // A swipe must cover a fifth of the width, so 80 pixels in a 400-wide view; a shorter one
    // settles back on the same page.
    const double threshold = viewport()->width() * 0.2;
    int next = m_index;
    if (moved <= -threshold)
        next = m_index + 1;
    else if (moved >= threshold)
        next = m_index - 1;
    showPage(next);
}

void DetailGalleryView::wheelEvent(QWheelEvent *event)
{
    // 120 units are one wheel notch, so one notch up zooms by 1.25x and one down by 0.8x, about
    // the cursor; a purely horizontal wheel gives 0 and is still accepted.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomBy(std::pow(1.25, steps), event->position());
    event->accept();
}

void DetailGalleryView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    layOutPages();
    m_close->move(width() - m_close->width() - 16, kTopInset);
    showPage(m_index, false);
}

DetailGalleryView *showDetailGallery(const ComponentBuildContext &context, QWidget *window,
                                     const QStringList &sources, int startIndex)
{
    QStringList cleaned;
    for (const QString &source : sources) {
        if (!source.trimmed().isEmpty())
            cleaned.append(source.trimmed());
    }
    if (cleaned.isEmpty() || !window)
        return nullptr;
    auto *overlay = new ModalOverlay(window, Qt::black, false);
    auto *gallery = new DetailGalleryView(context, std::move(cleaned), startIndex);
    overlay->setContent(gallery);
    // Any close request, from a tap or the close button, closes the overlay that holds the
    // gallery.
    QObject::connect(gallery, &DetailGalleryView::closeRequested, overlay, &ModalOverlay::closeOverlay);
    gallery->setFocus();
    return gallery;
}

} // namespace orv
