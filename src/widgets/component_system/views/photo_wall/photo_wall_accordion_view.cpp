/*
 * Lays out a row of image panels whose widths come from AccordionLayout and animates a move of the
 * wide slot from one panel to another. expand records the current widths as the start point and
 * starts frames. frameStep then eases each width toward targetWidths over kWidenMs and places the
 * panels again. panelRects turns the widths into boxes, which serve both for placing panels and
 * for hit-testing a release. rebuildPanels and resized jump straight to the target widths with no
 * animation.
 */
#include "widgets/component_system/views/photo_wall/photo_wall_accordion_view.h"

#include "core/ui/easing_curves.h"
#include "models/components/photo_wall_component.h"
#include "widgets/component_system/rendering_helpers.h"

#include <QGraphicsSceneMouseEvent>

#include <algorithm>

namespace orv {

PhotoWallAccordionView::PhotoWallAccordionView(const ComponentBuildContext &context,
                                               std::shared_ptr<const PhotoWallComponent> component, bool interactive)
    : PhotoWallEffectView(context, std::move(component), interactive, true)
{
    setFlag(ItemClipsChildrenToShape);
    rebuildPanels();
}

PhotoWallAccordionView::~PhotoWallAccordionView() = default;

void PhotoWallAccordionView::rebuildPanels()
{
    // The panels are children of this item held as raw pointers, so they are deleted here;
    // otherwise each component change would stack a new set over the old one.
    qDeleteAll(m_panels);
    m_panels.clear();
    const PhotoWallComponent &c = *m_component;
    for (const QString &source : c.images) {
        // release() hands the view to this item through setParentItem just below; m_panels only
        // keeps pointers to it.
        ComponentView *panel = buildConfiguredImage(m_context, kRadius, c.fit, source).release();
        panel->setParentItem(this);
        // A widening changes the size of two panels and only moves the others: each keeps
        // its drawing (photo and rounded clip) as a picture while its size stays.
        panel->setCacheMode(DeviceCoordinateCache);
        m_panels.append(panel);
    }
    setAcceptedMouseButtons(m_interactive ? Qt::LeftButton : Qt::NoButton);
    // Widths snap to their targets and any running widening is dropped, so m_from, sized for the
    // old panel count, is never blended into the new panels.
    m_widths = targetWidths();
    m_animating = false;
    placePanels();
}

void PhotoWallAccordionView::componentChanged(bool)
{
    rebuildPanels();
}

void PhotoWallAccordionView::resized()
{
    m_widths = targetWidths();
    m_animating = false;
    placePanels();
}

QList<double> PhotoWallAccordionView::targetWidths() const
{
    const int n = int(m_panels.size());
    const AccordionLayout l = AccordionLayout::compute(size().width(), n, m_component->spacing);
    QList<double> widths;
    for (int i = 0; i < n; ++i)
        widths.append(i == m_expanded ? l.wide : l.narrow);
    return widths;
}

QList<QRectF> PhotoWallAccordionView::panelRects() const
{
    QList<QRectF> rects;
    const int n = int(m_panels.size());
    const double gap = AccordionLayout::compute(size().width(), n, m_component->spacing).gap;
    double x = 0;
    for (int i = 0; i < n; ++i) {
        // value(i) yields 0 past the end of m_widths, so a panel without a width gets zero width
        // while x still advances by the gap.
        const double w = m_widths.value(i);
        rects.append(QRectF(x, 0, w, size().height()));
        x += w + gap;
    }
    return rects;
}

void PhotoWallAccordionView::placePanels()
{
    const QList<QRectF> rects = panelRects();
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        m_panels[i]->setPos(rects[i].topLeft());
        m_panels[i]->setSize(rects[i].size());
    }
}

void PhotoWallAccordionView::expand(int index)
{
    m_expanded = index;
    // The widening starts from the widths shown now, so a tap during a running widening continues
    // smoothly from where the panels stand.
    m_from = m_widths;
    m_start = nowMs();
    m_animating = true;
    startFrames();
}

bool PhotoWallAccordionView::frameStep(qint64 now)
{
    if (!m_animating)
        return false;
    // Progress 0..1 over kWidenMs; for example, 160 ms after expand() gives t = 0.5.
    const double t = std::clamp(double(now - m_start) / kWidenMs, 0.0, 1.0);
    const double k = easeInOutCurve().valueForProgress(t);
    // Targets are computed anew every frame from the current m_expanded and size.
    const QList<double> to = targetWidths();
    for (qsizetype i = 0; i < m_widths.size() && i < m_from.size(); ++i)
        m_widths[i] = m_from[i] + (to.value(i) - m_from[i]) * k;
    placePanels();
    // Returning false at t = 1 makes the base class stop the frame timer.
    m_animating = t < 1;
    return m_animating;
}

void PhotoWallAccordionView::tapPanel(int index)
{
    if (m_interactive && index >= 0 && index < m_panels.size())
        expand(index);
}

void PhotoWallAccordionView::cycleStep(int count)
{
    // The next panel wraps around: with 4 photos, expanded 3 becomes 0.
    if (count > 0)
        expand((m_expanded + 1) % count);
}

void PhotoWallAccordionView::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepting the press is what makes Qt send the release to this item; when not interactive the
    // press passes on to items below.
    event->setAccepted(m_interactive);
}

void PhotoWallAccordionView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Hit-testing uses the boxes as drawn at this moment, mid-widening included; a release in a
    // gap between panels selects nothing.
    const QList<QRectF> rects = panelRects();
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(event->pos())) {
            tapPanel(int(i));
            return;
        }
    }
}

} // namespace orv
