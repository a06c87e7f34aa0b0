#include "widgets/component_system/configured_image_view.h"

#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/image_loader.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace orv {

namespace {

constexpr double kSpinnerSize = 36;
constexpr double kSpinnerStroke = 4;
constexpr int kSpinnerPeriodMs = 1333;

} // namespace

ConfiguredImageView::ConfiguredImageView(const ComponentBuildContext &context, double radius,
                                         ComponentFit fit, QString source)
    : m_context(context), m_radius(std::max(0.0, radius)), m_fit(fit), m_source(std::move(source))
{
    setFlag(ItemClipsChildrenToShape);
    m_network = m_context.networkSource(m_source);
    ImageLoader &loader = m_context.images();
    auto done = [this](const QImage &image) { image.isNull() ? fail() : showImage(image); };

    if (m_network) {
        if (auto cached = loader.cachedNetwork(m_source)) {
            showImage(*cached);
            return;
        }
        m_spinner = new QVariantAnimation(this);
        m_spinner->setStartValue(0.0);
        m_spinner->setEndValue(360.0);
        m_spinner->setDuration(kSpinnerPeriodMs);
        m_spinner->setLoopCount(-1);
        connect(m_spinner, &QVariantAnimation::valueChanged, this, [this] { update(); });
        m_spinner->start();
        loader.loadNetwork(m_source, this, done);
        return;
    }
    const QString path = m_context.resolvedPath(m_source);
    if (path.isEmpty()) {
        fail();
        return;
    }
    if (auto cached = loader.cachedFile(path)) {
        showImage(*cached);
        return;
    }
    loader.loadFile(path, this, done);
}

ConfiguredImageView::~ConfiguredImageView() = default;

void ConfiguredImageView::showImage(const QImage &image)
{
    if (m_spinner)
        m_spinner->stop();
    m_image = image;
    m_state = State::loaded;
    update();
    emit settled();
}

void ConfiguredImageView::fail()
{
    if (m_spinner)
        m_spinner->stop();
    m_state = State::failed;
    auto placeholder = std::make_unique<ComponentPlaceholder>(
        m_context, AppIconGlyph::brokenImage,
        m_network ? QStringLiteral("图片加载失败") : QStringLiteral("图片文件不存在"));
    m_placeholder = static_cast<ComponentPlaceholder *>(addFillingChild(std::move(placeholder)));
    update();
    emit settled();
}

QPainterPath ConfiguredImageView::shape() const
{
    QPainterPath path;
    path.addRoundedRect(boxRect(), m_radius, m_radius);
    return path;
}

std::pair<QRectF, QRectF> ConfiguredImageView::fitRects(ComponentFit fit, const QSizeF &image,
                                                        const QRectF &box)
{
    const QRectF whole(QPointF(), image);
    if (image.isEmpty() || box.isEmpty())
        return {whole, box};
    auto centred = [](const QSizeF &size, const QRectF &in) {
        return QRectF(in.center().x() - size.width() / 2, in.center().y() - size.height() / 2,
                      size.width(), size.height());
    };
    switch (fit) {
    case ComponentFit::fill:
        return {whole, box};
    case ComponentFit::contain: {
        const double s = std::min(box.width() / image.width(), box.height() / image.height());
        return {whole, centred(image * s, box)};
    }
    case ComponentFit::cover: {
        const double s = std::max(box.width() / image.width(), box.height() / image.height());
        return {centred(box.size() / s, whole), box};
    }
    case ComponentFit::none: {
        const QSizeF shown(std::min(image.width(), box.width()), std::min(image.height(), box.height()));
        return {centred(shown, whole), centred(shown, box)};
    }
    }
    return {whole, box};
}

void ConfiguredImageView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box = boxRect();
    if (box.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_radius > 0)
        painter->setClipPath(shape(), Qt::IntersectClip);
    if (m_state == State::loaded) {
        const auto [source, target] = fitRects(m_fit, m_image.size(), box);
        painter->drawImage(target, m_image, source);
    } else if (m_state == State::loading && m_spinner) {
        const QRectF ring(box.center().x() - kSpinnerSize / 2, box.center().y() - kSpinnerSize / 2,
                          kSpinnerSize, kSpinnerSize);
        QPen pen(m_context.colors.primary, kSpinnerStroke);
        pen.setCapStyle(Qt::SquareCap);
        painter->setPen(pen);
        const double start = m_spinner->currentValue().toDouble();
        painter->drawArc(ring.adjusted(2, 2, -2, -2), int(-start * 16), int(270 * 16));
    }
    painter->restore();
}

} // namespace orv
