/*
 * Turns a PageScene into the editor's page view. It adds a frame behind the page, a filled area
 * shown while no page is selected, and snap guides, a grid and rulers above the components. It
 * keeps one EditableComponent per placed component id: componentPlaced and componentRemoved keep
 * m_editables in step with the scene's views, and setSelectedIds passes the selection on to them.
 * layoutChanged resizes every overlay to the current design size. With no page, the scene shows
 * one shared default PageModel.
 */
#include "editor/canvas/design_page.h"

#include "editor/canvas/editable_component.h"
#include "editor/canvas/grid_painter.h"
#include "editor/canvas/page_frame.h"
#include "editor/canvas/ruler_painter.h"
#include "editor/canvas/snap_guide_painter.h"
#include "widgets/component_system/component_view.h"
#include "widgets/page/page_layer.h"

#include <QGraphicsRectItem>

namespace orv {

namespace {

// Above the components, below the effect.
constexpr double kGuidesZ = 1e6;
// The grid sits above the guides, and the rulers above both.
constexpr double kGridZ = kGuidesZ + 1;
constexpr double kRulerZ = kGuidesZ + 2;

// Stands in for the selected page while none is: no components, the default background.
PagePtr emptyPage()
{
    // One shared empty page, built on first use.
    static const PagePtr empty = std::make_shared<const PageModel>();
    return empty;
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

DesignPage::Look DesignPage::Look::of(const ColorScheme &colors)
{
    // The grid uses the on-surface colour at 14% opacity and the rulers at 45%.
    return {.frame = colors.primary,
            .grid = withAlpha(colors.onSurface, 0.14),
            .ruler = withAlpha(colors.onSurface, 0.45),
            .emptyArea = colors.surfaceContainerHigh};
}

DesignPage::DesignPage(ComponentRenderer renderer, CanvasEditing editing, PagePtr page, const QSizeF &designSize,
                       DesignOrientation orientation, Look look, std::optional<quint32> effectSeed, QObject *parent)
    : PageScene(std::move(renderer), page ? page : emptyPage(), designSize, orientation,
                {.mode = ComponentRenderMode::editor, .current = true, .effectSeed = effectSeed}, parent),
      m_editing(editing),
      m_look(look),
      m_hasPage(bool(page))
{
    const QSizeF size = this->designSize();
    m_frame = new PageFrame(size);
    // The frame at -1 and the empty area at -0.5 sit under the components.
    m_frame->setZValue(-1);
    addItem(m_frame);

    m_empty = new QGraphicsRectItem(QRectF(QPointF(), size), contentLayer());
    m_empty->setPen(Qt::NoPen);
    m_empty->setBrush(m_look.emptyArea);
    m_empty->setZValue(-0.5);
    // Takes no mouse buttons, so clicks on the empty area reach the items or scene beneath it.
    m_empty->setAcceptedMouseButtons(Qt::NoButton);
    m_empty->setVisible(!m_hasPage);

    m_guides = new SnapGuidePainter(size, pageItem());
    m_guides->setZValue(kGuidesZ);
    m_grid = new GridPainter(size, m_look.grid, pageItem());
    m_grid->setZValue(kGridZ);
    m_topRuler = new RulerPainter(true, size.width(), m_look.ruler, pageItem());
    m_leftRuler = new RulerPainter(false, size.height(), m_look.ruler, pageItem());
    m_topRuler->setZValue(kRulerZ);
    m_leftRuler->setZValue(kRulerZ);

    announceAllPlaced();
}

DesignPage::~DesignPage()
{
    // Ends every gesture while the editables and controllers still exist.
    endGestures();
}

void DesignPage::showPage(const PagePtr &page)
{
    m_hasPage = bool(page);
    m_empty->setVisible(!m_hasPage);
    setPage(page ? page : emptyPage());
}

void DesignPage::setSelectedIds(const QStringList &ids)
{
    // An unchanged list returns early, sparing a pass over every editable.
    if (ids == m_selectedIds)
        return;
    m_selectedIds = ids;
    for (auto &[id, editable] : m_editables)
        editable->setSelected(m_selectedIds.contains(id));
}

void DesignPage::setShowGrid(bool show)
{
    // The rulers follow the grid's visibility, and showsGrid reads the grid alone.
    m_grid->setVisible(show);
    m_topRuler->setVisible(show);
    m_leftRuler->setVisible(show);
}

bool DesignPage::showsGrid() const
{
    return m_grid->isVisible();
}

void DesignPage::setGuides(const std::vector<SnapGuide> &guides)
{
    m_guides->setGuides(guides);
}

void DesignPage::endGestures()
{
    for (auto &[id, editable] : m_editables)
        editable->endGesture();
}

EditableComponent *DesignPage::editable(const QString &componentId) const
{
    const auto it = m_editables.find(componentId);
    return it == m_editables.end() ? nullptr : it->second;
}

void DesignPage::componentPlaced(const ComponentPtr &component, ComponentView &view, int)
{
    // The content is clipped to the component's box, as its frame and handle are.
    view.setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    // operator[] inserts a null entry for a new id, so one editable is created per id and later
    // placements reuse it with the new component and view.
    EditableComponent *&editable = m_editables[component->id];
    if (!editable)
        editable = new EditableComponent(m_editing, component, m_look.frame, contentLayer());
    editable->follow(component, view, m_selectedIds.contains(component->id));
}

void DesignPage::componentRemoved(const QString &componentId)
{
    const auto it = m_editables.find(componentId);
    if (it == m_editables.end())
        return;
    delete it->second; // ends its gesture
    m_editables.erase(it);
}

void DesignPage::layoutChanged()
{
    const QSizeF size = designSize();
    // Re-reads designSize and resizes every overlay: after 1920 x 1080 becomes 1080 x 1920, the
    // top ruler spans 1080 and the left one 1920.
    m_frame->setPageSize(size);
    m_empty->setRect(QRectF(QPointF(), size));
    m_guides->setPageSize(size);
    m_grid->setPageSize(size);
    m_topRuler->setLength(size.width());
    m_leftRuler->setLength(size.height());
}

} // namespace orv
