/*
 * Shows an article as a scene: one column item carries the optional cover and the block views, and
 * scrolling moves that column up by the offset. The first resize lays everything out, and from
 * then on each jumpTo builds blocks in order until about two viewport heights past the offset. A
 * press, drag or wheel changes the offset. A release runs settle, which animates the offset back
 * into range through the bounce animation, whose frames call jumpTo. Block sizes come from each
 * block's heightForWidth at the content width.
 */
#include "widgets/component_system/views/detail/detail_article_view.h"

#include "models/components/image_text_detail_component.h"
#include "widgets/component_system/component_tap_area.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/views/detail/detail_block_view.h"

#include <QGraphicsItem>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace orv {

namespace {

constexpr double kCoverRadius = 12;
constexpr int kBounceMs = 300;


// A cover made only of whitespace counts as no cover.
bool hasCover(const ImageTextDetailComponent &component)
{
    return component.showCover && !component.cover.trimmed().isEmpty();
}

} // namespace

DetailArticleView::DetailArticleView(const ComponentBuildContext &context,
                                     std::shared_ptr<const ImageTextDetailComponent> component,
                                     ComponentActionCallback onAction, QWidget *parent)
    : QGraphicsView(parent), m_context(context), m_component(std::move(component)), m_onAction(std::move(onAction))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setBackgroundBrush(Qt::transparent);
    setStyleSheet(QStringLiteral("QGraphicsView{background:transparent}"));
    setScene(&m_scene);
    m_scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    // Moving this one item's y scrolls the cover and every block, which are all its children.
    m_column = new ComponentView; // carries the blocks
    m_scene.addItem(m_column);
    if (hasCover(*m_component)) {
        // Ownership goes to the column as the Qt parent item.
        m_cover = buildConfiguredImage(m_context, kCoverRadius, ComponentFit::cover, m_component->cover).release();
        m_cover->setParentItem(m_column);
    }
    m_bounce = new QVariantAnimation(this);
    m_bounce->setDuration(kBounceMs);
    m_bounce->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation frame jumps to the interpolated offset, so a bounce can also build blocks as
    // it moves.
    connect(m_bounce, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { jumpTo(value.toDouble()); });
}

DetailArticleView::~DetailArticleView()
{
    // Stopping the animation first keeps any frame from reaching jumpTo during destruction; the
    // member scene is then detached before it is destroyed.
    m_bounce->stop();
    setScene(nullptr);
}

double DetailArticleView::contentWidth() const
{
    // The floor of 1 keeps widths positive: a 20-wide viewport gives 1, not -12.
    return std::max(1.0, viewport()->width() - 2 * kPadding);
}

int DetailArticleView::blockCount() const
{
    return int(m_component->blocks.size());
}

DetailBlockView *DetailArticleView::block(int index)
{
    // Builds in order until the asked index exists or every block is built, so an index out of
    // range ends with nullptr.
    while (int(m_blocks.size()) <= index && int(m_blocks.size()) < blockCount())
        buildNext();
    return index >= 0 && index < int(m_blocks.size()) ? m_blocks.at(index) : nullptr;
}

double DetailArticleView::blockTop(int index)
{
    // An index with no block gives 0.
    DetailBlockView *view = block(index);
    return view ? view->y() : 0;
}

double DetailArticleView::maxExtent() const
{
    // Before the first layout nothing has been measured, so nothing scrolls.
    if (!m_laidOut)
        return 0;
    // The last gap stands in for the bottom padding.
    const double content = m_builtBottom - kGap + kPadding;
    // Example: blocks ending at 1012 in a 600-high viewport give 1012 - 12 + 16 - 600 = 416.
    return std::max(0.0, content - viewport()->height());
}

void DetailArticleView::jumpTo(double offset)
{
    m_offset = offset;
    // A positive offset moves the column up by that much.
    m_column->setY(-offset);
    if (m_laidOut)
        buildUntil(offset + 2.0 * viewport()->height());
}

void DetailArticleView::buildNext()
{
    // The next block is always the one after the last built, so blocks exist as a prefix of the
    // list.
    const int index = int(m_blocks.size());
    DetailBlockViewPtr view =
        buildDetailBlockView(m_context, m_component->blocks.at(index), *m_component, m_onAction);
    DetailBlockView *raw = view.release();
    raw->setParentItem(m_column);
    const double width = contentWidth();
    // The running bottom already includes the gap after the previous item.
    raw->setPos(kPadding, m_builtBottom);
    raw->setSize(QSizeF(width, raw->heightForWidth(width)));
    m_builtBottom += raw->size().height() + kGap;
    m_blocks.push_back(raw);
}

void DetailArticleView::buildUntil(double bottom)
{
    while (int(m_blocks.size()) < blockCount() && m_builtBottom < bottom)
        buildNext();
}

void DetailArticleView::layOut()
{
    m_laidOut = true;
    const double width = contentWidth();
    // The scene is only the viewport's size, so the view never scrolls by itself; only the column
    // moves.
    m_scene.setSceneRect(QRectF(QPointF(), QSizeF(viewport()->size())));
    double y = kPadding;
    if (m_cover) {
        m_cover->setPos(kPadding, y);
        // Example: a 328-wide column gives a 184.5-high cover.
        m_cover->setSize(QSizeF(width, width * 9 / 16));
        y += m_cover->size().height() + kGap;
    }
    // Only blocks already built are re-measured at the new width; the rest are built later at that
    // width.
    for (DetailBlockView *view : m_blocks) {
        view->setPos(kPadding, y);
        view->setSize(QSizeF(width, view->heightForWidth(width)));
        y += view->size().height() + kGap;
    }
    m_builtBottom = y;
    // The offset is kept as it is, unclamped, and building ahead runs again under the new layout.
    jumpTo(m_offset);
}

void DetailArticleView::settle()
{
    const double target = std::clamp(m_offset, 0.0, maxExtent());
    // Within half a pixel of the allowed range the offset snaps there without animating.
    if (std::abs(target - m_offset) < 0.5) {
        jumpTo(target);
        return;
    }
    m_bounce->stop();
    m_bounce->setStartValue(m_offset);
    m_bounce->setEndValue(target);
    m_bounce->start();
}

bool DetailArticleView::viewportEvent(QEvent *event)
{
    // Every pointer going down or up anywhere in the list, whoever takes it.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Emitted before the base class handles the event, so these signals fire even when an item
    // takes it.
    case QEvent::TouchBegin: emit pointerDown(); break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: emit pointerUp(); break;
    default: break;
    }
    return QGraphicsView::viewportEvent(event);
}

void DetailArticleView::mousePressEvent(QMouseEvent *event)
{
    m_bounce->stop();
    // Only the left button starts drag tracking; other buttons still pass to the scene.
    m_down = event->button() == Qt::LeftButton;
    m_dragging = false;
    m_downPos = event->position();
    m_lastY = event->position().y();
    // The scene gets the press so the item underneath can grab it and later take a tap; accepting
    // keeps moves and releases coming here.
    QGraphicsView::mousePressEvent(event);
    event->accept();
}

void DetailArticleView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_down)
        return QGraphicsView::mouseMoveEvent(event);
    // A move counts as a drag only once it is farther than the touch slop from the press.
    if (!m_dragging && QLineF(m_downPos, event->position()).length() > ComponentTapArea::kTouchSlop) {
        m_dragging = true;
        // The block under the finger gets no tap from a drag.
        if (QGraphicsItem *grabber = m_scene.mouseGrabberItem())
            grabber->ungrabMouse();
        // The content follows the whole way from the press on.
        m_lastY = m_downPos.y();
    }
    if (!m_dragging)
        return QGraphicsView::mouseMoveEvent(event);
    const double delta = m_lastY - event->position().y();
    m_lastY = event->position().y();
    // Beyond either end the content follows at half the finger's pace.
    const bool beyond = m_offset < 0 || m_offset > maxExtent();
    jumpTo(m_offset + (beyond ? delta / 2 : delta));
}

void DetailArticleView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool dragged = m_dragging;
    m_down = false;
    m_dragging = false;
    // Only a press without a drag reaches the scene as a release, so only that can become a tap;
    // settle then always brings the offset back into range.
    if (!dragged)
        QGraphicsView::mouseReleaseEvent(event);
    settle();
}

void DetailArticleView::wheelEvent(QWheelEvent *event)
{
    // One 120-unit notch scrolls 60 pixels; turning the wheel away from the user gives a positive
    // y and scrolls up.
    const double delta = -event->angleDelta().y() / 120.0 * 60;
    // Wheel scrolling is clamped, so it never bounces.
    jumpTo(std::clamp(m_offset + delta, 0.0, maxExtent()));
    event->accept();
}

void DetailArticleView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // Runs after the base resize so that layOut reads the new viewport size.
    layOut();
}

} // namespace orv
