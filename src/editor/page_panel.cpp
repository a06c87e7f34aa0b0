/*
 * Draws the horizontal strip of the project's pages in one of two tile kinds: name chips
 * (PageNameTile) or thumbnails (PageTile). Both derive from PageStripTile, which turns presses
 * into taps and long presses. PagePanel rebuilds the strip on every project, selection or
 * orientation change and reuses tiles by page id. Switching the tile kind deletes all tiles and
 * builds them again. After a rebuild the selected tile is scrolled into view with an animation,
 * and vertical wheel movement over the strip scrolls it sideways.
 */
#include "editor/page_panel.h"

#include "controllers/editor_commands.h"
#include "controllers/geometry_commands.h"
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "core/debug_print.h"
#include "core/ui/app_icons.h"
#include "core/utils/screen_adapter.h"
#include "editor/floating_panel.h"
#include "editor/page_actions_bar.h"
#include "editor/page_thumbnail.h"
#include "models/project_model.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace orv {

namespace {

// These are the margins of the tile row in pixels: 8 at each side, 3 above and below, 4 between
// tiles, and the 4 px height of the horizontal scroll bar.
constexpr int kStripSide = 8;
constexpr int kStripVertical = 3;
constexpr int kTileGap = 4;
constexpr int kScrollBarHeight = 4;

QColor argb(quint32 value)
{
    // The value is read as 0xAARRGGBB, with alpha in the top byte.
    return QColor::fromRgba(value);
}

} // namespace

// ---- PageStripTile ----

PageStripTile::PageStripTile(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    m_hold = new QTimer(this);
    m_hold->setSingleShot(true);
    m_hold->setInterval(kLongPressMs);
    // When the hold timer fires the long press is flagged, so the release that follows is not
    // taken as a tap.
    connect(m_hold, &QTimer::timeout, this, [this] {
        m_longPressed = true;
        if (onLongPress)
            runGuarded(QStringLiteral("页面长按处理失败: "), onLongPress);
    });
}

void PageStripTile::setPage(const PagePtr &page, int index, bool selected, bool home)
{
    // A call that changes nothing returns here without a repaint.
    if (page == m_page && index == m_index && selected == m_selected && home == m_home)
        return;
    // The page is compared by pointer. The object name and tooltip are reset only when a different
    // page object is set.
    const bool pageChangedValue = page != m_page;
    const bool labelChanged = pageChangedValue || index != m_index || home != m_home;
    m_page = page;
    m_index = index;
    m_selected = selected;
    m_home = home;
    if (pageChangedValue) {
        setObjectName(QStringLiteral("pageTile-") + page->id);
        setToolTip(page->name);
        pageChanged();
    }
    // The label depends on the number and the home mark as well as the page, so any of them
    // triggers the label hook.
    if (labelChanged)
        labelChangedEvent();
    update();
}

void PageStripTile::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Each left press restarts the long-press state and the hold timer, and remembers where it
    // began.
    m_pressed = true;
    m_longPressed = false;
    m_pressAt = event->position().toPoint();
    m_hold->start();
}

void PageStripTile::mouseMoveEvent(QMouseEvent *event)
{
    // Moving further than the platform's drag distance cancels the press, so it ends as neither a
    // tap nor a long press.
    if (m_pressed && (event->position().toPoint() - m_pressAt).manhattanLength() > QApplication::startDragDistance()) {
        m_pressed = false;
        m_hold->stop();
    }
}

void PageStripTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // A tap needs a press that was not cancelled and did not become a long press, and a release
    // inside the tile.
    const bool tap = m_pressed && !m_longPressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    m_hold->stop();
    if (tap && onTap)
        runGuarded(QStringLiteral("页面选择失败: "), onTap);
}

// ---- PageNameTile ----

PageNameTile::PageNameTile(const ColorScheme &colors, QWidget *parent) : PageStripTile(parent), m_colors(colors)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QString PageNameTile::text() const
{
    // The number is 1-based: the page at index 2 named Intro reads "3. Intro".
    return m_page ? QString::number(m_index + 1) + QStringLiteral(". ") + m_page->name : QString();
}

QSize PageNameTile::sizeHint() const
{
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    const int textWidth = QFontMetrics(bold).horizontalAdvance(text());
    // The width is measured in the bold weight used when selected, so the hint does not change
    // with selection. It is 14 px of padding on each side, plus 4 + 13 for the home icon, and the
    // height is 30.
    return QSize(14 + textWidth + (m_home ? 4 + 13 : 0) + 14, 30);
}

void PageNameTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 0.75 inset keeps the whole 1.5 px outline inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    if (m_selected) {
        painter.setPen(QPen(m_colors.primary, 1.5));
        painter.setBrush(m_colors.primaryContainer);
        painter.drawRoundedRect(box, 8, 8);
    }
    QFont font = this->font();
    font.setWeight(m_selected ? QFont::DemiBold : QFont::Normal);
    painter.setFont(font);
    painter.setPen(m_selected ? m_colors.onPrimaryContainer : m_colors.onSurfaceVariant);
    const QString label = text();
    const int textWidth = painter.fontMetrics().horizontalAdvance(label);
    // The text starts at the same 14 px padding as sizeHint, and the home icon is placed 4 px
    // after it, centred vertically.
    const QRectF textBox(14, 0, textWidth + 1, height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    if (m_home)
        paintAppIcon(painter, QRectF(textBox.right() + 4, (height() - 13) / 2.0, 13, 13), AppIconGlyph::home, 13,
                     argb(0xFFFFC107));
}

// ---- PageTile ----

PageTile::PageTile(const ComponentBuildContext &context, QWidget *parent) : PageStripTile(parent), m_context(context)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PageTile::setThumbnailLayout(const QSizeF &designSize, DesignOrientation orientation, const QSize &thumbnailSize)
{
    if (designSize == m_designSize && orientation == m_orientation && thumbnailSize == m_thumbnailSize)
        return;
    m_designSize = designSize;
    m_orientation = orientation;
    m_thumbnailSize = thumbnailSize;
    // Clearing the cache makes the next paint render the thumbnail again. updateGeometry is called
    // because sizeHint depends on the thumbnail size.
    m_cache = {};
    updateGeometry();
    update();
}

QSize PageTile::sizeHint() const
{
    // 8 left and right, 4 above and below, then 4 around the thumbnail box.
    return m_thumbnailSize + QSize(2 * (8 + 4), 2 * (4 + 4));
}

void PageTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.8, 0.8, -0.8, -0.8);
    if (m_selected) {
        painter.setPen(QPen(argb(0xFFFFD54F), 1.6));
        painter.setBrush(argb(0xFF254063));
        painter.drawRoundedRect(box, 10, 10);
    } else if (m_home) {
        painter.setPen(QPen(argb(0xFFFFA000), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 10, 10);
    }
    if (!m_page)
        return;
    // The thumbnail's top-left corner is (12, 8), which is the 8 + 4 and 4 + 4 that sizeHint adds.
    const QRect thumbBox(QPoint(12, 8), m_thumbnailSize);
    // The thumbnail is rendered only when the cache is empty or the tile now shows another page
    // object. m_renders counts how many renders have been done.
    if (m_cache.isNull() || m_cachedPage != m_page) {
        m_cache = PageThumbnail::render(m_thumbnailSize, devicePixelRatioF(), *m_page, m_designSize, m_orientation,
                                        &m_context);
        m_cachedPage = m_page;
        ++m_renders;
    }
    painter.drawPixmap(thumbBox.topLeft(), m_cache);

    // The number at 4 from the bottom-right corner.
    QFont badgeFont = font();
    badgeFont.setPixelSize(10);
    badgeFont.setBold(true);
    painter.setFont(badgeFont);
    const QString number = QString::number(m_index + 1);
    const QFontMetrics metrics(badgeFont);
    const QSizeF badgeSize(metrics.horizontalAdvance(number) + 10, metrics.height() + 2);
    // QRect::right() and bottom() are the last pixel, so 1 is added. For a thumbnail at (12, 8) of
    // 176 × 99, right() is 187, and the badge's right edge is at 188 − 4 = 184.
    const QRectF badge(thumbBox.right() + 1 - 4 - badgeSize.width(), thumbBox.bottom() + 1 - 4 - badgeSize.height(),
                       badgeSize.width(), badgeSize.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_selected ? argb(0xFFFFD54F) : QColor(0, 0, 0, qRound(0.54 * 255)));
    painter.drawRoundedRect(badge, 5, 5);
    painter.setPen(m_selected ? argb(0xFF1A1A1A) : QColor(Qt::white));
    painter.drawText(badge, Qt::AlignCenter, number);

    if (m_home) {
        QFont chipFont = font();
        chipFont.setPixelSize(9);
        chipFont.setWeight(QFont::DemiBold);
        const QString label = QStringLiteral("首页");
        const int labelWidth = QFontMetrics(chipFont).horizontalAdvance(label);
        // The home chip sits 4 px inside the thumbnail's top-left corner. Its width is 4 of
        // padding, the 11 px icon, a 2 px gap, the label and 4 more; its height is 15.
        const QRectF chip(thumbBox.left() + 4, thumbBox.top() + 4, 4 + 11 + 2 + labelWidth + 4, 13 + 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(argb(0xFFFFA000));
        painter.drawRoundedRect(chip, 5, 5);
        paintAppIcon(painter, QRectF(chip.left() + 4, chip.top() + 2, 11, 11), AppIconGlyph::home, 11, Qt::white);
        painter.setFont(chipFont);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(chip.left() + 4 + 11 + 2, chip.top(), labelWidth + 2, chip.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, label);
    }
}

// ---- PagePanel ----

PagePanel::PagePanel(ProjectController &projects, SelectionController &selection, GeometryCommands &geometry,
                     EditorCommands &commands, ComponentBuildContext context, QWidget *parent)
    : QWidget(parent), m_projects(projects), m_selection(selection), m_geometry(geometry), m_commands(commands),
      m_context(std::move(context))
{
    setObjectName(QStringLiteral("pagePanel"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // The panel fills its background with the colour scheme's surface colour.
    palette.setColor(QPalette::Window, m_context.colors.surface);
    setPalette(palette);

    auto *band = new QHBoxLayout(this);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(0);

    m_strip = new QScrollArea(this);
    m_strip->setObjectName(QStringLiteral("pageStrip"));
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setWidgetResizable(true);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The horizontal bar is always shown, so the viewport's height does not change when the tiles
    // start to overflow.
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A thin bar, so that the tiles keep the band's height.
    m_strip->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { height: %1px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:horizontal { background: palette(mid); border-radius: 2px;"
                       " min-width: 24px; }"
                       "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
                       "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }")
            .arg(kScrollBarHeight));
    m_strip->viewport()->setAutoFillBackground(false);
    // The filter on the viewport lets eventFilter take the wheel events.
    m_strip->viewport()->installEventFilter(this);
    m_row = new QWidget;
    m_row->setAutoFillBackground(false);
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(kStripSide, kStripVertical, kStripSide, kStripVertical);
    m_rowLayout->setSpacing(kTileGap);
    // The trailing stretch keeps the tiles packed at the left; buildList inserts tiles at indices
    // before it.
    m_rowLayout->addStretch(1);
    m_strip->setWidget(m_row);
    band->addWidget(m_strip, 1);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setForegroundRole(QPalette::Mid);
    divider->setFixedWidth(1);
    auto *dividerColumn = new QVBoxLayout;
    dividerColumn->setContentsMargins(0, 8, 0, 8);
    dividerColumn->addWidget(divider);
    band->addLayout(dividerColumn);
    m_toggle = compactIconButton(AppIconGlyph::gridView, QStringLiteral("切换为详情"), 20, this);
    m_toggle->setObjectName(QStringLiteral("pageDetailToggle"));
    connect(m_toggle, &QToolButton::clicked, this, [this] { setDetailMode(!m_detailMode); });
    band->addWidget(m_toggle);
    band->addSpacing(4);

    // Each of these signals rebuilds the strip at once.
    connect(&projects, &ProjectController::projectChanged, this, [this] { buildList(); });
    connect(&selection, &SelectionController::selectionChanged, this, [this] { buildList(); });
    connect(&geometry, &GeometryCommands::orientationChanged, this, [this] { buildList(); });
    buildList();
}

PagePanel::~PagePanel() = default;

QSize PagePanel::thumbnailSize() const
{
    return m_geometry.orientation() == DesignOrientation::portrait ? QSize(99, 176) : QSize(176, 99);
}

void PagePanel::setDetailMode(bool detail)
{
    if (detail == m_detailMode)
        return;
    m_detailMode = detail;
    m_toggle->setIcon(appIcon(detail ? AppIconGlyph::viewList : AppIconGlyph::gridView));
    m_toggle->setToolTip(detail ? QStringLiteral("切换为简略") : QStringLiteral("切换为详情"));
    m_toggle->setAccessibleName(m_toggle->toolTip());
    // Tiles of the other kind: built anew.
    for (PageStripTile *tile : std::as_const(m_order)) {
        m_rowLayout->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    m_order.clear();
    m_tiles.clear();
    // Resetting the revealed id makes the new tiles scroll to the selected page again.
    m_lastRevealedPageId.reset();
    buildList();
}

PageStripTile *PagePanel::makeTile()
{
    PageStripTile *tile = m_detailMode ? static_cast<PageStripTile *>(new PageTile(m_context, m_row))
                                       : new PageNameTile(m_context.colors, m_row);
    // The callbacks read tile->page() when they run, so they follow whichever page the tile shows
    // at that moment.
    tile->onTap = [this, tile] { m_selection.selectPage(tile->page()->id); };
    tile->onLongPress = [this, tile] { longPress(tile->page()->id); };
    return tile;
}

void PagePanel::longPress(const QString &pageId)
{
    // The pressed page is selected first, so that the rename is about the page pressed.
    m_selection.selectPage(pageId);
    renamePage(window(), m_selection, m_commands);
}

void PagePanel::buildList()
{
    const ProjectPtr program = m_projects.project();
    const DesignOrientation orientation = m_geometry.orientation();
    const bool portrait = orientation == DesignOrientation::portrait;
    // The band height is fixed from the mode and, in thumbnail mode, from the orientation.
    setFixedHeight(!m_detailMode ? kChipBandHeight : portrait ? kPortraitBandHeight : kLandscapeBandHeight);
    // Without a project the design size falls back to 1080 × 1920 in portrait or 1920 × 1080 in
    // landscape.
    const QSizeF design = program ? ScreenAdapter::designSize(*program, orientation)
                                  : (portrait ? QSizeF(1080, 1920) : QSizeF(1920, 1080));
    const QSize thumb = thumbnailSize();
    const std::vector<PagePtr> pages = m_projects.pages();
    const std::optional<QString> &selected = m_selection.selectedPageId();
    const QString home = program ? program->homePageId : QString();

    QHash<QString, PageStripTile *> kept;
    QList<PageStripTile *> order;
    int selectedIndex = -1;
    for (int i = 0; i < int(pages.size()); ++i) {
        const PagePtr &page = pages[i];
        // A tile already shown for the page's id is taken from m_tiles. Whatever is left in
        // m_tiles after the loop belongs to pages that are gone.
        PageStripTile *tile = m_tiles.take(page->id);
        if (!tile)
            tile = makeTile();
        if (auto *thumbTile = qobject_cast<PageTile *>(tile))
            thumbTile->setThumbnailLayout(design, orientation, thumb);
        const bool isSelected = selected && *selected == page->id;
        if (isSelected)
            selectedIndex = i;
        tile->setPage(page, i, isSelected, page->id == home);
        kept.insert(page->id, tile);
        order << tile;
    }
    for (PageStripTile *gone : std::as_const(m_tiles)) {
        m_rowLayout->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    // The layout is rebuilt only when the tile order has changed. Inserting at index i places each
    // tile before the trailing stretch.
    if (order != m_order) {
        for (PageStripTile *tile : std::as_const(m_order))
            m_rowLayout->removeWidget(tile);
        for (int i = 0; i < order.size(); ++i) {
            m_rowLayout->insertWidget(i, order[i]);
            order[i]->show();
        }
    }
    m_tiles = kept;
    m_order = order;
    // A reveal is requested only when the selected page is in the list.
    if (selectedIndex >= 0)
        ensureSelectedVisible(*selected, selectedIndex);
}

void PagePanel::ensureSelectedVisible(const QString &pageId, int index)
{
    // Each page is scrolled to once per selection, so rebuilds caused by other changes do not move
    // the strip.
    if (m_lastRevealedPageId == pageId)
        return;
    m_lastRevealedPageId = pageId;
    // After the current frame, once the tile has its place.
    QPointer<PagePanel> self(this);
    // The zero-delay timer runs after the layout has placed the tile. The QPointer skips the call
    // if the panel is destroyed before then.
    QTimer::singleShot(0, this, [self, index] {
        if (self)
            runGuarded(QStringLiteral("页面定位失败: "), [&] { self->reveal(index); });
    });
}

void PagePanel::reveal(int index)
{
    if (index < 0 || index >= m_order.size())
        return;
    // Activating the layout brings the tile geometry up to date before it is measured.
    m_row->layout()->activate();
    PageStripTile *tile = m_order[index];
    QWidget *viewport = m_strip->viewport();
    if (tile->width() <= 0 || viewport->width() <= 0)
        return;
    const int tileLeft = tile->mapToGlobal(QPoint(0, 0)).x();
    const int tileRight = tileLeft + tile->width();
    const int viewLeft = viewport->mapToGlobal(QPoint(0, 0)).x();
    const int viewRight = viewLeft + viewport->width();
    if (tileLeft >= viewLeft && tileRight <= viewRight)
        return;
    QScrollBar *bar = m_strip->horizontalScrollBar();
    const int offset = bar->value();
    // Tile and viewport are compared in global coordinates. With a viewport from 100 to 500, a
    // tile from 520 to 720 and an offset of 30, the target is 30 + 220 = 250. A tile past the left
    // edge scrolls back by the amount it overhangs.
    int target = tileLeft >= viewLeft ? offset + (tileRight - viewRight) : offset - (viewLeft - tileLeft);
    target = std::clamp(target, 0, bar->maximum());
    if (std::abs(target - offset) < 1)
        return;
    // A running reveal is stopped so that two animations do not drive the bar at the same time.
    if (m_reveal)
        m_reveal->stop();
    m_reveal = new QPropertyAnimation(bar, "value", this);
    m_reveal->setDuration(kRevealMs);
    m_reveal->setEasingCurve(QEasingCurve::OutCubic);
    m_reveal->setStartValue(offset);
    m_reveal->setEndValue(target);
    // DeleteWhenStopped frees the animation when it ends or when a later call stops it.
    m_reveal->start(QAbstractAnimation::DeleteWhenStopped);
}

bool PagePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_strip->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Downwards (towards the operator) is a positive step, as for a vertical list.
        const int dy = !wheel->pixelDelta().isNull() ? -wheel->pixelDelta().y() : -wheel->angleDelta().y();
        if (dy == 0)
            return false;
        QScrollBar *bar = m_strip->horizontalScrollBar();
        if (m_reveal)
            m_reveal->stop();
        bar->setValue(std::clamp(bar->value() + dy, 0, bar->maximum()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orv
