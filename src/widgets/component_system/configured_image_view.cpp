#include "widgets/component_system/configured_image_view.h"

#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/image_loader.h"
#include "widgets/component_system/rendering_helpers.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double kSpinnerSize = 36;
constexpr double kSpinnerStroke = 4;
constexpr int kSpinnerPeriodMs = 1333;

// A picture is made again only when it would be drawn larger than this (it would blur), or
// less than this much as large: a zoom in between draws the picture it has a little smaller.
constexpr double kRemakeAbove = 1.05;
constexpr double kRemakeBelow = 0.5;
// Memory of the pictures kept for views made later (a book's pages are made anew for each
// turn, a wall's tiles as they scroll in), in KiB.
constexpr int kPictureCacheKiB = 96 * 1024;

// How much larger than in item units the box is drawn on the device: under a perspective,
// its largest stretch.
double deviceScaleOf(const QTransform &device, const QRectF &box)
{
    if (device.isAffine())
        return std::sqrt(std::abs(device.m11() * device.m22() - device.m12() * device.m21()));
    const QRectF drawn = device.map(QPolygonF(box)).boundingRect();
    return std::max(drawn.width() / box.width(), drawn.height() / box.height());
}

struct PictureKey
{
    qint64 image;
    QRectF source;
    QSize pixels;
    double radius;
    bool operator==(const PictureKey &other) const = default;
};

size_t qHash(const PictureKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.image, key.source.x(), key.source.y(), key.source.width(), key.source.height(),
                      key.pixels.width(), key.pixels.height(), key.radius);
}

QCache<PictureKey, QImage> &pictureCache()
{
    static QCache<PictureKey, QImage> cache(kPictureCacheKiB);
    return cache;
}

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
    m_picture = QImage();
    m_pictureScale = 0;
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

std::pair<QRectF, QRectF> ConfiguredImageView::cutRects(const QRectF &source, const QRectF &target,
                                                        const QRectF &part)
{
    const QRectF cut = target.intersected(part);
    if (cut.isEmpty() || target.isEmpty())
        return {};
    const double sx = source.width() / target.width();
    const double sy = source.height() / target.height();
    return {QRectF(source.x() + (cut.x() - target.x()) * sx, source.y() + (cut.y() - target.y()) * sy,
                   cut.width() * sx, cut.height() * sy),
            cut};
}

void ConfiguredImageView::setShownPart(const QRectF &part)
{
    if (part == m_shownPart)
        return;
    m_shownPart = part;
    update();
}

QImage ConfiguredImageView::drawnPicture(const QRectF &source, const QRectF &target, const QTransform &device)
{
    const double scale = deviceScaleOf(device, target);
    if (!(scale > 0) || !std::isfinite(scale))
        return m_image;
    // Under a perspective (a turning page or card) the picture it has is kept: its stretch
    // changes on every frame.
    const bool samePart = m_pictureSource == source && m_pictureTarget == target.size();
    if (m_pictureScale > 0 && !m_picture.isNull() && samePart
        && (!device.isAffine() || (scale <= m_pictureScale * kRemakeAbove && scale >= m_pictureScale * kRemakeBelow)))
        return m_picture;
    // Upright, the picture is made at the drawn size, sampled down or up once here instead of
    // on every frame, so that a frame copies its pixels. Under a perspective every frame
    // samples it anyway: never more pixels than the source part has.
    QSize pixels(std::max(1, int(std::lround(target.width() * scale))), std::max(1, int(std::lround(target.height() * scale))));
    if (!device.isAffine())
        pixels = QSize(std::min(pixels.width(), std::max(1, int(std::ceil(source.width())))),
                       std::min(pixels.height(), std::max(1, int(std::ceil(source.height())))));
    if (m_radius <= 0 && source == QRectF(m_image.rect()) && pixels == m_image.size()) {
        m_picture = m_image;
    } else {
        const PictureKey key{m_image.cacheKey(), source, pixels, m_radius};
        if (const QImage *kept = pictureCache().object(key)) {
            m_picture = *kept;
        } else {
            const bool opaque = !m_image.hasAlphaChannel() && m_radius <= 0;
            QImage picture(pixels, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
            if (!opaque)
                picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.scale(pixels.width() / target.width(), pixels.height() / target.height());
            painter.translate(-target.topLeft());
            if (m_radius > 0) {
                // The corners are cut once here instead of by a clip path on every frame.
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setClipPath(shape());
            }
            painter.drawImage(target, m_image, source);
            painter.end();
            m_picture = picture;
            pictureCache().insert(key, new QImage(picture), std::max<qsizetype>(1, picture.sizeInBytes() / 1024));
        }
    }
    m_pictureScale = scale;
    m_pictureSource = source;
    m_pictureTarget = target.size();
    return m_picture;
}

void ConfiguredImageView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box = boxRect();
    if (box.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Smooth edges where the picture is turned or tilted; upright it needs none, and its
    // drawing stays a plain copy of pixels.
    painter->setRenderHint(QPainter::Antialiasing, painter->deviceTransform().type() > QTransform::TxScale);
    if (m_state == State::loaded) {
        // The fitted target lies within the box, and the picture has its corners cut: no
        // clip is needed (under a perspective it would be a path clip on every frame).
        auto [source, target] = fitRects(m_fit, m_image.size(), box);
        if (!m_shownPart.isNull())
            std::tie(source, target) = cutRects(source, target, m_shownPart);
        if (target.isEmpty()) {
            painter->restore();
            return;
        }
        const QImage picture = drawnPicture(source, target, painter->deviceTransform());
        if (picture.cacheKey() == m_image.cacheKey())
            drawImageSnapped(*painter, target, m_image, source);
        else
            drawImageSnapped(*painter, target, picture);
    } else if (m_state == State::loading && m_spinner) {
        const QRectF ring(box.center().x() - kSpinnerSize / 2, box.center().y() - kSpinnerSize / 2,
                          kSpinnerSize, kSpinnerSize);
        painter->setRenderHint(QPainter::Antialiasing);
        QPen pen(m_context.colors.primary, kSpinnerStroke);
        pen.setCapStyle(Qt::SquareCap);
        painter->setPen(pen);
        const double start = m_spinner->currentValue().toDouble();
        painter->drawArc(ring.adjusted(2, 2, -2, -2), int(-start * 16), int(270 * 16));
    }
    painter->restore();
}

} // namespace orv
