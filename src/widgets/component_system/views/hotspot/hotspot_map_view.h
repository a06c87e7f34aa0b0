#pragma once

#include "models/components/hotspot_model.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/component_view.h"

#include <QPointer>

namespace orv {

struct HotspotMapComponent;

// One marker of a hotspot map: a touch area of (48 + s) x (24 + s) whose circle of diameter s
// (the hotspot's colour, a white border, a soft shadow and a white place pin) is centred on
// the hotspot's point, with the label on a dark pill below it. Taps anywhere in the area.
class HotspotMarker : public ComponentView
{
    Q_OBJECT
public:
    HotspotMarker(HotspotModel hotspot, double size, bool showLabel);

    const HotspotModel &hotspot() const { return m_hotspot; }
    double circleSize() const { return m_size; }
    double iconSize() const { return 0.6 * m_size; }
    QRectF circleRect() const;
    // Empty when no label shows.
    QRectF labelRect() const;
    // The touch area in the map's coordinates for a map of the given size.
    static QRectF touchArea(const HotspotModel &hotspot, double size, const QSizeF &map);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void tapped();

private:
    HotspotModel m_hotspot;
    double m_size;
    bool m_showLabel;
};

// A base image with hotspot markers over it (or "请选择底图图片" without an image). In
// presentation a marker's tap fires its action through the page's action callback or,
// without an action, opens its detail text in a dialog; in the editor markers never react.
class HotspotMapView : public ComponentView
{
    Q_OBJECT
public:
    HotspotMapView(const ComponentBuildContext &context, std::shared_ptr<const HotspotMapComponent> component,
                   bool interactive, ComponentActionCallback onAction);
    ~HotspotMapView() override;

    const HotspotMapComponent &component() const { return *m_component; }
    ComponentView *base() const { return m_base; }
    QList<HotspotMarker *> markers() const { return m_markers; }
    // The open detail dialog, or null.
    ModalOverlay *detailDialog() const { return m_dialog; }

    void handleTap(const HotspotModel &hotspot);

protected:
    void resized() override;

private:
    ComponentBuildContext m_context;
    std::shared_ptr<const HotspotMapComponent> m_component;
    bool m_interactive;
    ComponentActionCallback m_onAction;
    ComponentView *m_base = nullptr;
    QList<HotspotMarker *> m_markers;
    QPointer<ModalOverlay> m_dialog;
};

} // namespace orv
