#pragma once

#include "widgets/component_system/component_build_context.h"
#include "models/enums/model_enums.h"
#include "widgets/component_system/component_view.h"

#include <QImage>

class QVariantAnimation;

namespace orv {

class ComponentPlaceholder;

// An image from a network address or a stored file, drawn with a box fit and clipped to
// rounded corners. Network images show a progress indicator while they load; a failure
// shows a placeholder ("图片加载失败" for a download, "图片文件不存在" for a file).
class ConfiguredImageView : public ComponentView
{
    Q_OBJECT
public:
    enum class State { loading, loaded, failed };

    ConfiguredImageView(const ComponentBuildContext &context, double radius, ComponentFit fit,
                        QString source);
    ~ConfiguredImageView() override;

    State state() const { return m_state; }
    bool isNetwork() const { return m_network; }
    const QImage &image() const { return m_image; }
    // The failure placeholder, when one is shown.
    ComponentPlaceholder *placeholder() const { return m_placeholder; }

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

    // Where a fitted image is taken from and drawn to (centred, as the box fits say).
    static std::pair<QRectF, QRectF> fitRects(ComponentFit fit, const QSizeF &image, const QRectF &box);

signals:
    // Emitted once the image is shown or the failure placeholder is up.
    void settled();

private:
    void showImage(const QImage &image);
    void fail();

    ComponentBuildContext m_context;
    double m_radius;
    ComponentFit m_fit;
    QString m_source;
    bool m_network = false;
    State m_state = State::loading;
    QImage m_image;
    ComponentPlaceholder *m_placeholder = nullptr;
    QVariantAnimation *m_spinner = nullptr;
};

} // namespace orv
