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

    // Draws only this part of the box (item units; null: all of it), as a clip to it would,
    // without one.
    void setShownPart(const QRectF &part);

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

    // Where a fitted image is taken from and drawn to (centred, as the box fits say).
    static std::pair<QRectF, QRectF> fitRects(ComponentFit fit, const QSizeF &image, const QRectF &box);
    // A source drawn to a target, both cut to where the target meets `part` (empty when
    // they do not meet).
    static std::pair<QRectF, QRectF> cutRects(const QRectF &source, const QRectF &target, const QRectF &part);

signals:
    // Emitted once the image is shown or the failure placeholder is up.
    void settled();

private:
    void showImage(const QImage &image);
    void fail();
    // The fitted part of the image at about the pixel size it is drawn at, corners cut.
    QImage drawnPicture(const QRectF &source, const QRectF &target, const QTransform &device);

    ComponentBuildContext m_context;
    double m_radius;
    ComponentFit m_fit;
    QString m_source;
    bool m_network = false;
    State m_state = State::loading;
    QImage m_image;
    QRectF m_shownPart;
    // The picture last drawn, and the device scale, source part and target size it was made for.
    QImage m_picture;
    double m_pictureScale = 0;
    QRectF m_pictureSource;
    QSizeF m_pictureTarget;
    ComponentPlaceholder *m_placeholder = nullptr;
    QVariantAnimation *m_spinner = nullptr;
};

} // namespace orv
