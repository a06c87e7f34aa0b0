#pragma once

#include "core/ui/color_scheme.h"
#include "core/utils/geometry_snapper.h"
#include "editor/canvas/canvas_editing.h"
#include "widgets/page/page_scene.h"

#include <QStringList>

#include <unordered_map>

class QGraphicsRectItem;

namespace orv {

class EditableComponent;
class GridPainter;
class PageFrame;
class RulerPainter;
class SnapGuidePainter;

// The canvas's page: the page scene in editor mode with an EditableComponent over every
// shown component, the page's border and shadow beneath it, the snap guides, the grid and
// the rulers over it and the effect on top. Without a selected page it shows an empty box
// of the design size.
class DesignPage : public PageScene
{
    Q_OBJECT
public:
    struct Look
    {
        QColor frame;      // the selection frame
        QColor grid;       // grid lines
        QColor ruler;      // ruler ticks and labels
        QColor emptyArea;  // the box without a page

        static Look of(const ColorScheme &colors);
    };

    DesignPage(ComponentRenderer renderer, CanvasEditing editing, PagePtr page, const QSizeF &designSize,
               DesignOrientation orientation, Look look, std::optional<quint32> effectSeed = {},
               QObject *parent = nullptr);
    ~DesignPage() override;

    // The selected page's latest value, or null for none.
    void showPage(const PagePtr &page);
    bool hasPage() const { return m_hasPage; }
    void setSelectedIds(const QStringList &ids);
    void setShowGrid(bool show);
    bool showsGrid() const;
    void setGuides(const std::vector<SnapGuide> &guides);
    // Ends every running gesture (the window was left, the route goes).
    void endGestures();

    EditableComponent *editable(const QString &componentId) const;
    SnapGuidePainter *guideLayer() const { return m_guides; }
    GridPainter *grid() const { return m_grid; }
    RulerPainter *topRuler() const { return m_topRuler; }
    RulerPainter *leftRuler() const { return m_leftRuler; }
    QGraphicsRectItem *emptyArea() const { return m_empty; }

protected:
    void componentPlaced(const ComponentPtr &component, ComponentView &view, int stackIndex) override;
    void componentRemoved(const QString &componentId) override;
    void layoutChanged() override;

private:
    CanvasEditing m_editing;
    Look m_look;
    QStringList m_selectedIds;
    bool m_hasPage = false;
    std::unordered_map<QString, EditableComponent *> m_editables;
    PageFrame *m_frame = nullptr;
    QGraphicsRectItem *m_empty = nullptr;
    SnapGuidePainter *m_guides = nullptr;
    GridPainter *m_grid = nullptr;
    RulerPainter *m_topRuler = nullptr;
    RulerPainter *m_leftRuler = nullptr;
};

} // namespace orv
