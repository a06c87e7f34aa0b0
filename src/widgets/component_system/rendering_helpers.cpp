/*
 * Shared drawing and formatting helpers for component views. One wraps a view in a tap area that
 * fires a button action. Others map gradients into a box, round font weights and format durations,
 * and map component types to icons. Configured images get a placeholder when they have no source.
 * The last helper draws an unscaled image aligned to device pixels.
 */
#include "widgets/component_system/rendering_helpers.h"

#include "core/ui/argb_color.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_tap_area.h"
#include "widgets/component_system/configured_image_view.h"

#include <QPainter>

#include <cmath>

namespace orv {

ComponentViewPtr wrapComponentAction(const ButtonActionModel &action, ComponentViewPtr child,
                                     bool interactive, const ComponentActionCallback &onAction)
{
    // The child comes back unchanged when the view is not interactive, has no action, or has no
    // callback.
    if (!interactive || action.type == ButtonActionType::none || !onAction)
        return child;
    auto area = std::make_unique<ComponentTapArea>();
    // Views ignore presses unless they take input, so taps on the child reach the area.
    area->addFillingChild(std::move(child));
    // The area is also the connection's context object, so the connection ends when the area is
    // destroyed; the lambda holds its own copies of the action and callback.
    QObject::connect(area.get(), &ComponentTapArea::tapped, area.get(),
                     [action, onAction](QPointF) { onAction(action); });
    return area;
}

QLinearGradient alignedLinearGradient(const GradientModel &g, const QRectF &box)
{
    // Maps alignment coordinates from -1..1 into the box: -1 is the left or top edge, 1 the right
    // or bottom, 0 the centre. With a box from 0 to 200 wide, ax = 0.5 gives 0 + 1.5/2·200 = 150.
    auto at = [&](double ax, double ay) {
        return QPointF(box.left() + (ax + 1) / 2 * box.width(), box.top() + (ay + 1) / 2 * box.height());
    };
    QLinearGradient gradient(at(g.beginX, g.beginY), at(g.endX, g.endY));
    const auto count = g.colors.size();
    for (std::size_t i = 0; i < count; ++i)
        gradient.setColorAt(count > 1 ? double(i) / double(count - 1) : 0, argbColor(g.colors[i]));
    return gradient;
}

QFont::Weight componentFontWeight(std::int64_t value)
{
    // Clamps to 100..900, then rounds to the nearest hundred. For example, 450 gives (350/100 =
    // 3.5, rounded to 4) 500, 1000 gives 900, and 50 gives 100.
    const auto clamped = std::clamp<std::int64_t>(value, 100, 900);
    const int index = int(std::lround((clamped - 100) / 100.0));
    return QFont::Weight(100 + index * 100);
}

QString formatPrecisionDuration(std::chrono::microseconds duration, TimeDisplayPrecision precision)
{
    using namespace std::chrono;
    // Wrap keeps each part in 0..range-1 even for negatives, so −3600 s has hours = wrap(−1, 24) =
    // 23. Days are not wrapped and truncate toward zero, so that duration reads as 0 days 23
    // hours.
    auto wrap = [](long long value, long long range) { return ((value % range) + range) % range; };
    const long long days = duration_cast<std::chrono::days>(duration).count();
    const long long hours = wrap(duration_cast<std::chrono::hours>(duration).count(), 24);
    const long long minutes = wrap(duration_cast<std::chrono::minutes>(duration).count(), 60);
    const long long secs = wrap(duration_cast<std::chrono::seconds>(duration).count(), 60);

    // Each precision step returns early. For example, 90061 s at minute precision stops after "1天
    // 1时 1分", and at second precision it appends "1秒".
    QString text = QString::number(days) + QStringLiteral("天");
    if (precision == TimeDisplayPrecision::day)
        return text;
    text += QStringLiteral(" ") + QString::number(hours) + QStringLiteral("时");
    if (precision == TimeDisplayPrecision::hour)
        return text;
    text += QStringLiteral(" ") + QString::number(minutes) + QStringLiteral("分");
    if (precision == TimeDisplayPrecision::minute)
        return text;
    return text + QStringLiteral(" ") + QString::number(secs) + QStringLiteral("秒");
}

AppIconGlyph componentTypeIcon(ComponentType type)
{
    switch (type) {
    case ComponentType::text: return AppIconGlyph::textFields;
    case ComponentType::image:
    case ComponentType::imageCarousel: return AppIconGlyph::image;
    case ComponentType::button: return AppIconGlyph::smartButton;
    case ComponentType::video:
    case ComponentType::videoCarousel: return AppIconGlyph::videoCollection;
    case ComponentType::webView: return AppIconGlyph::web;
    case ComponentType::pdf: return AppIconGlyph::pictureAsPdf;
    case ComponentType::time: return AppIconGlyph::schedule;
    case ComponentType::marquee: return AppIconGlyph::subtitles;
    case ComponentType::countdown: return AppIconGlyph::hourglassEmpty;
    case ComponentType::qrCode: return AppIconGlyph::qrCode;
    // Any type not listed above, including ones added later, gets the generic extension icon.
    default: return AppIconGlyph::extension;
    }
}

ComponentViewPtr buildConfiguredImage(const ComponentBuildContext &context, double radius,
                                      ComponentFit fit, const QString &source)
{
    // A whitespace-only source counts as empty and gives the select-an-image placeholder.
    const QString trimmed = source.trimmed();
    if (trimmed.isEmpty()) {
        return std::make_unique<ComponentPlaceholder>(context, AppIconGlyph::image,
                                                      QStringLiteral("请选择图片"));
    }
    return std::make_unique<ConfiguredImageView>(context, radius, fit, trimmed);
}

void drawImageSnapped(QPainter &painter, const QRectF &target, const QImage &image, const QRectF &source)
{
    const QRectF from = source.isNull() ? QRectF(image.rect()) : source;
    const QTransform device = painter.deviceTransform();
    // Falls back to a plain scaled draw when the device transform does more than translate or when
    // the target and source sizes differ by a pixel or more.
    if (device.type() > QTransform::TxTranslate || std::abs(target.width() - from.width()) >= 1
        || std::abs(target.height() - from.height()) >= 1) {
        painter.drawImage(target, image, from);
        return;
    }
    const QPointF at = device.map(target.topLeft());
    // Shifts the target so its device position lands on a whole pixel. For example, at = (10.4,
    // 5.6) gives shift (−0.4, 0.4), so the unscaled image is copied without resampling.
    const QPointF shift(std::round(at.x()) - at.x(), std::round(at.y()) - at.y());
    // Rounds the source rectangle to whole pixels to match the snapped, unscaled draw.
    const QRect part(qRound(from.x()), qRound(from.y()), qRound(from.width()), qRound(from.height()));
    painter.drawImage(target.topLeft() + shift, image, part);
}

} // namespace orv
