#pragma once

#include "models/enums/model_enums.h"
#include "widgets/component_system/component_view.h"

namespace orv {

struct ComponentBuildContext;

// One grid tile: the photo clipped to rounded corners of radius 4 and, when animated,
// zooming slowly to 1.16 and back, 7 + (index mod 4) seconds each way. Its zoom lives with
// the tile; the wall advances it frame by frame while shown.
class PhotoWallItem : public ComponentView
{
    Q_OBJECT
public:
    static constexpr double kRadius = 4;
    static constexpr double kZoom = 0.16;

    PhotoWallItem(const ComponentBuildContext &context, const QString &source, ComponentFit fit, bool animated,
                  int index);

    static int periodMs(int index) { return (7 + index % 4) * 1000; }

    int index() const { return m_index; }
    bool hasZoom() const { return m_hasZoom; }
    bool zoomRunning() const { return m_zoomRunning; }
    // The zoom animation's value 0..1 and the photo's scale.
    double zoomValue() const;
    double scale() const { return 1 + kZoom * zoomValue(); }

    // Turning animation on creates the zoom (if none) and runs it from where it stands;
    // off stops it where it is.
    void setAnimated(bool animated);
    void advance(qint64 ms);

    QPainterPath shape() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

protected:
    void resized() override;

private:
    void applyZoom();

    int m_index;
    bool m_hasZoom = false;
    bool m_zoomRunning = false;
    qint64 m_zoomMs = 0;
    ComponentView *m_photo = nullptr;
};

} // namespace orv
