/*
 * Shows a PageFlipViewState as a graphics item and feeds it the pointer input. Every changed()
 * from the state reaches sync(). sync() shows a BookFlipScene while a page is dragged or animated,
 * or a BookSpread at rest. It also updates the spinner, the page indicator, the two buttons and
 * the veil; the controls sit above the pages and the veil above everything. A press becomes a drag
 * once it moves far enough sideways, otherwise a tap on release, and a lost mouse grab cancels a
 * drag.
 */
#include "widgets/component_system/views/book/page_flip_view.h"

#include "models/components/page_flip_component.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/views/book/book_controls.h"
#include "widgets/component_system/views/book/book_flip_scene.h"
#include "widgets/component_system/views/book/book_spread.h"
#include "widgets/component_system/views/media/loading_indicator.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace orv {

namespace {

constexpr double kControlMargin = 8;
constexpr double kSpinnerSize = 36;
constexpr double kSpinnerStroke = 3;

} // namespace

// Covers the book while it reloads, taking every touch.
class PageFlipView::Veil : public ComponentView
{
public:
    Veil()
    {
        setAcceptedMouseButtons(Qt::LeftButton);
        addFillingChild(std::make_unique<LoadingIndicator>(kSpinnerSize, kSpinnerStroke, QColor::fromRgba(kSpinner)));
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        QColor veil = QColor::fromRgba(kBackground);
        veil.setAlphaF(0.82f);
        painter->fillRect(boxRect(), veil);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override { event->accept(); }
};

PageFlipView::PageFlipView(const ComponentBuildContext &context, PageFlipConfig config) : m_context(context)
{
    m_state = std::make_unique<PageFlipViewState>(
        std::move(config),
        PageFlipViewState::Services{context.clockSource(), context.pdfBookBackend(), context.isNetworkSource,
                                    context.resolveAssetPath});
    m_spinner = static_cast<LoadingIndicator *>(addFillingChild(
        std::make_unique<LoadingIndicator>(kSpinnerSize, kSpinnerStroke, QColor::fromRgba(kSpinner))));
    m_indicator = new PageIndicator;
    m_indicator->setParentItem(this);
    m_indicator->setZValue(3);
    m_previous = new FlipNavButton(AppIconGlyph::chevronLeft, QStringLiteral("上一页"));
    m_previous->setParentItem(this);
    m_previous->setZValue(3);
    m_next = new FlipNavButton(AppIconGlyph::chevronRight, QStringLiteral("下一页"));
    m_next->setParentItem(this);
    m_next->setZValue(3);
    m_veil = static_cast<Veil *>(addFillingChild(std::make_unique<Veil>()));
    m_veil->setZValue(4);
    connect(m_state.get(), &PageFlipViewState::changed, this, [this] { sync(); });
    // The state's constructor has already loaded, and a page list without PDFs finishes and emits
    // changed() before this connection exists, so the first sync is made by hand.
    sync();
}

PageFlipView::~PageFlipView() = default;

PageFlipConfig PageFlipView::configOf(const PageFlipComponent &component, bool interactive)
{
    return PageFlipConfig{component.pages, component.fit, component.doublePage, interactive, 0};
}

bool PageFlipView::updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext)
{
    auto book = std::dynamic_pointer_cast<const PageFlipComponent>(component);
    // An empty page list is refused and the view keeps its current book.
    if (!book || book->pages.isEmpty())
        return false;
    setConfig(configOf(*book, renderContext.interactive()));
    return true;
}

void PageFlipView::setConfig(const PageFlipConfig &config)
{
    const bool fitChanged = config.fit != m_state->config().fit;
    m_state->update(config);
    if (fitChanged) {
        // sync() rebuilds a spread only for a new spread index or item list, so a new fit needs
        // this one dropped. update() has already synced once with the old spread.
        delete m_spread;
        m_spread = nullptr;
        sync();
    }
}

bool PageFlipView::veiled() const
{
    return m_veil->isVisible();
}

bool PageFlipView::gestureLayerOn() const
{
    // When this is false, presses are ignored and pass on to whatever lies below.
    return m_state->config().interactive && !m_state->animating() && !m_state->items().isEmpty()
           && !m_state->loading();
}

void PageFlipView::runningChanged(bool running)
{
    m_state->setRunning(running);
}

void PageFlipView::resized()
{
    sync();
}

void PageFlipView::sync()
{
    const PageFlipViewState &s = *m_state;
    const PageFlipConfig &config = s.config();
    const bool empty = s.items().isEmpty();
    const int n = s.spreadCount();
    const int c = std::clamp(s.currentSpread(), 0, std::max(0, n - 1));
    const bool drawable = size().width() > 0 && size().height() > 0 && !empty;
    setAcceptedMouseButtons(config.interactive ? Qt::LeftButton : Qt::NoButton);
    m_spinner->setVisible(empty);

    if (drawable && s.turning()) {
        const int target = std::clamp(s.targetSpread(s.flipForward()), 0, n - 1);
        // The scene is kept across the frames of one turn and rebuilt only when the turn's pages
        // or direction change. Each frame only feeds it the size and the eased progress.
        if (!m_scene || m_scene->fromSpread() != c || m_scene->toSpread() != target
            || m_scene->forward() != s.flipForward()) {
            delete m_scene;
            m_scene = new BookFlipScene(m_context, s.items(), c, target, s.flipForward(), config.fit,
                                        config.doublePage);
            m_scene->setParentItem(this);
            m_scene->setZValue(1);
        }
        m_scene->setSize(size());
        m_scene->setProgress(s.pageProgress());
        // Hidden, not deleted: a turn run back to its start shows the same spread again without a
        // rebuild.
        if (m_spread)
            m_spread->hide();
    } else {
        delete m_scene;
        m_scene = nullptr;
        if (drawable) {
            if (!m_spread || m_spread->spreadIndex() != c || m_spreadItems != s.itemsVersion()) {
                delete m_spread;
                m_spread = new BookSpread(m_context, s.items(), c, n, config.fit, config.doublePage);
                m_spread->setParentItem(this);
                m_spread->setZValue(1);
                m_spreadItems = s.itemsVersion();
            }
            m_spread->setSize(size());
            m_spread->show();
        } else if (m_spread) {
            m_spread->hide();
        }
    }

    const bool controls = drawable && n > 1;
    m_indicator->setVisible(controls);
    m_previous->setVisible(controls);
    m_next->setVisible(controls);
    if (controls) {
        m_indicator->setLabel(PageFlipViewState::pageLabel(c, int(s.items().size()), config.doublePage));
        const bool enabled = !s.animating() && !s.dragging();
        // While a turn runs the buttons get no action. Otherwise each asks the state for a flip,
        // which the state ignores while loading or with a single spread.
        m_previous->setAction(enabled ? std::function<void()>([this] { m_state->flip(false); }) : nullptr);
        m_next->setAction(enabled ? std::function<void()>([this] { m_state->flip(true); }) : nullptr);
        layoutControls();
    }
    // The veil covers only a reload: on the first load the item list is empty, so the spinner
    // shows instead.
    m_veil->setVisible(drawable && s.loading());
    update();
}

void PageFlipView::layoutControls()
{
    const QSizeF box = size();
    const QSizeF pill = m_indicator->preferredSize();
    m_indicator->setSize(pill);
    // Example: a 400x300 box and an 80x24 pill put the pill at (160, 268), centred 8 above the
    // bottom; the buttons sit in the bottom corners with the same margin.
    m_indicator->setPos((box.width() - pill.width()) / 2, box.height() - kControlMargin - pill.height());
    const double button = FlipNavButton::kSize;
    m_previous->setPos(kControlMargin, box.height() - kControlMargin - button);
    m_next->setPos(box.width() - kControlMargin - button, box.height() - kControlMargin - button);
}

void PageFlipView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painting();
    if (size().isEmpty())
        return;
    painter->fillRect(boxRect(), QColor::fromRgba(kBackground));
}

void PageFlipView::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!gestureLayerOn()) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_dragStarted = false;
    m_pressAt = m_lastAt = event->pos();
    event->accept();
}

void PageFlipView::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF at = event->pos();
    if (!m_dragStarted) {
        const QPointF moved = at - m_pressAt;
        // A press becomes a drag only once it has moved at least 8 sideways and more sideways than
        // up or down. For example, 10 right and 3 down starts one; 6 right does not.
        if (std::abs(moved.x()) < kDragSlop || std::abs(moved.x()) < std::abs(moved.y()))
            return;
        m_dragStarted = true;
        m_state->onDragStart();
        // Measuring from the press point lets the first update include the slop, so the page does
        // not lag the finger by 8.
        m_lastAt = m_pressAt;
    }
    const double dx = at.x() - m_lastAt.x();
    m_lastAt = at;
    m_state->onDragUpdate(dx, size().width());
}

void PageFlipView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    // A press that never became a drag is a tap; the state picks the direction from which half of
    // the width it landed in.
    if (m_dragStarted)
        m_state->onDragEnd();
    else
        m_state->onTap(event->pos().x(), size().width());
}

bool PageFlipView::sceneEvent(QEvent *event)
{
    // The scene sends UngrabMouse after a release too, when m_pressed is already clear: only
    // a gesture cut short gets here with it set.
    if (event->type() == QEvent::UngrabMouse && m_pressed) {
        m_pressed = false;
        if (m_dragStarted)
            m_state->cancelDrag();
    }
    return LiveComponentView::sceneEvent(event);
}

} // namespace orv
