/*
 * Paints a page miniature: the design size is fitted and centred in the box, everything is clipped
 * to a rounded page rectangle, the background is drawn, then each visible component in ascending
 * zIndex under its own translate, rotate, opacity and clip. Text and art text become one clipped
 * line of text, and every other type becomes a tinted box with its type's icon. render gives paint
 * a transparent pixmap at the device pixel ratio. Image backgrounds are drawn only when a context
 * is passed and the source is not a network one.
 */
#include "editor/page_thumbnail.h"

#include "core/ui/app_icons.h"
#include "core/ui/argb_color.h"
#include "core/utils/screen_adapter.h"
#include "models/components/art_text_component.h"
#include "models/components/text_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/image_loader.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/page/page_background.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

namespace orv {

namespace {

// Justify has no single-line meaning here, so it falls through to centring, the same as center.
Qt::Alignment horizontalAlignment(TextHorizontalAlign align)
{
    switch (align) {
    case TextHorizontalAlign::left:
        return Qt::AlignLeft;
    case TextHorizontalAlign::right:
        return Qt::AlignRight;
    case TextHorizontalAlign::center:
    case TextHorizontalAlign::justify:
        break;
    }
    return Qt::AlignHCenter;
}

void drawLine(QPainter &painter, const QRectF &box, const QString &text, double pixelSize, bool bold,
              QColor color, TextHorizontalAlign align)
{
    QFont font = painter.font();
    // Rounding can give 0 for tiny sizes, so the pixel size is kept at 1 or more.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(color);
    // One line, cut at the edge: the text is laid out unwrapped and clipped to the box.
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const double width = std::max(box.width(), painter.fontMetrics().horizontalAdvance(line) + 2.0);
    QRectF area(box.x(), box.y(), width, box.height());
    if (width > box.width()) {
        if (align == TextHorizontalAlign::right)
            area.moveRight(box.right());
        else if (align != TextHorizontalAlign::left)
            area.moveLeft(box.center().x() - width / 2);
    }
    painter.drawText(area, int(horizontalAlignment(align) | Qt::AlignVCenter | Qt::TextSingleLine), line);
}

// The picture of an image background fitted into the box as the background's fit says.
void drawBackgroundImage(QPainter &painter, const QRectF &box, double scale, const PageBackgroundModel &background,
                         const ComponentBuildContext &context)
{
    // Network sources are never fetched for a thumbnail; the background colour already filled by
    // paint stays visible.
    if (context.networkSource(background.source))
        return;
    const QString path = context.resolvedPath(background.source);
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // An unreadable or empty file gives an empty size and leaves only the colour fill.
    if (full.isEmpty())
        return;
    QSizeF target = box.size();
    // For example, a 1000x500 picture in a 100x100 box: fill stretches it to 100x100, contain
    // gives 100x50, cover gives 200x100, and none gives the picture's size times the page scale.
    switch (background.fit) {
    case ComponentFit::fill:
        break;
    case ComponentFit::contain:
        target = QSizeF(full).scaled(box.size(), Qt::KeepAspectRatio);
        break;
    case ComponentFit::cover:
        target = QSizeF(full).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case ComponentFit::none:
        target = QSizeF(full) * scale; // its own size in design units
        break;
    }
    // The picture is decoded at device pixels, never below 1x1, so readScaled is never asked for
    // an empty size.
    const QSize decode = (target * painter.device()->devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
    const QImage image = ImageLoader::readScaled(reader, decode);
    if (image.isNull())
        return;
    // The target is centred on the box, and the clip cuts what cover or none push past it.
    QRectF at(QPointF(), target);
    at.moveCenter(box.center());
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawImage(at, image);
    painter.restore();
}

} // namespace

// Unknown has its own tint. Every other type indexes the table by its enum value modulo 12, so
// types past the twelfth reuse tints.
quint32 PageThumbnail::typeColor(ComponentType type)
{
    static constexpr quint32 kColors[12] = {0xFF90CAF9, 0xFFA5D6A7, 0xFFFFCC80, 0xFFCE93D8, 0xFF80DEEA, 0xFFEF9A9A,
                                            0xFF9FA8DA, 0xFFFFF59D, 0xFF80CBC4, 0xFFFFAB91, 0xFFB39DDB, 0xFFFFE082};
    if (type == ComponentType::unknown)
        return 0xFFB0BEC5;
    return kColors[int(type) % 12];
}

// For example, a font size of 24 at scale 0.1 gives 2.4, which is raised to 8.
double PageThumbnail::fontPixelSize(double fontSize, double scale)
{
    return std::max(8.0, fontSize * scale);
}

void PageThumbnail::paint(QPainter &painter, const QRectF &box, const PageModel &page, const QSizeF &designSize,
                          DesignOrientation orientation, const ComponentBuildContext *context)
{
    // pageBox is the design size at the fitted scale, centred, so any spare room in the box stays
    // transparent.
    const double scale = ScreenAdapter::fittedScale(designSize, box.size());
    QRectF pageBox(0, 0, designSize.width() * scale, designSize.height() * scale);
    pageBox.moveCenter(box.center());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(pageBox, 4, 4);
    painter.setClipPath(clip);

    // The background, drawn like the canvas draws it.
    const PageBackgroundModel &background = page.background;
    switch (PageBackground::kindOf(background)) {
    case PageBackground::Kind::gradient:
        painter.fillRect(pageBox, alignedLinearGradient(background.gradient, pageBox));
        break;
    case PageBackground::Kind::image:
        // The colour is filled first so that a contained picture has the background colour around
        // it, and so that the colour alone shows without a context.
        painter.fillRect(pageBox, argbColor(background.color));
        if (context)
            drawBackgroundImage(painter, pageBox, scale, background, *context);
        break;
    case PageBackground::Kind::color:
        painter.fillRect(pageBox, argbColor(background.color));
        break;
    }

    // Invisible components are dropped first. The stable sort keeps the page's order among equal
    // zIndex values, so the later one of those is drawn on top.
    std::vector<ComponentPtr> components;
    for (const ComponentPtr &component : page.components) {
        if (component->visible)
            components.push_back(component);
    }
    std::stable_sort(components.begin(), components.end(),
                     [](const ComponentPtr &a, const ComponentPtr &b) { return a->zIndex < b->zIndex; });

    for (const ComponentPtr &component : components) {
        const ComponentGeometry &g = component->geometryFor(orientation);
        const QRectF rect(0, 0, g.width * scale, g.height * scale);
        painter.save();
        // Moving to the component's centre, rotating, then moving back makes the rotation turn
        // about the centre. rect is then in the component's local coordinates. The rotation is
        // stored in radians.
        painter.translate(pageBox.topLeft() + QPointF(g.x * scale, g.y * scale) + rect.center());
        painter.rotate(qRadiansToDegrees(g.rotation));
        painter.translate(-rect.center());
        // Opacity is clamped to 0..1 and multiplied into the current opacity.
        painter.setOpacity(painter.opacity() * std::clamp(component->opacity, 0.0, 1.0));
        painter.setClipRect(rect, Qt::IntersectClip);
        if (const auto *text = dynamic_cast<const TextComponent *>(component.get())) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(argbColor(text->backgroundColor));
            painter.drawRoundedRect(rect, text->radius * scale, text->radius * scale);
            drawLine(painter, rect, text->content, fontPixelSize(text->fontSize, scale), false,
                     argbColor(text->textColor), text->alignment);
        } else if (const auto *art = dynamic_cast<const ArtTextComponent *>(component.get())) {
            drawLine(painter, rect, art->content, fontPixelSize(art->fontSize, scale), true, argbColor(art->color),
                     art->align);
        } else {
            const QColor color = argbColor(typeColor(component->type()));
            QColor fill = color;
            fill.setAlphaF(0.25);
            QColor border = color;
            border.setAlphaF(0.8);
            painter.setBrush(fill);
            painter.setPen(QPen(border, 0.7));
            // The rectangle is inset by half the 0.7 pen width, so the border stays inside the
            // component's clip.
            painter.drawRoundedRect(rect.adjusted(0.35, 0.35, -0.35, -0.35), 2, 2);
            // The icon is at most 16 and shrinks with small components. Below 1 it is skipped.
            const double iconSize = std::min({16.0, rect.width(), rect.height()});
            if (iconSize >= 1)
                paintAppIcon(painter, rect, componentTypeIcon(component->type()), iconSize, color);
        }
        painter.restore();
    }

    // Clipping is turned off so the border stroke along the rounded edge is not cut in half.
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, qRound(0.24 * 255)), 0.6));
    painter.drawRoundedRect(pageBox, 4, 4);
    painter.restore();
}

QPixmap PageThumbnail::render(const QSize &size, qreal devicePixelRatio, const PageModel &page,
                              const QSizeF &designSize, DesignOrientation orientation,
                              const ComponentBuildContext *context)
{
    // The pixmap holds size times the ratio in pixels while paint works in logical units. For
    // example, 176x99 at ratio 2 is 352x198 pixels.
    QPixmap pixmap((QSizeF(size) * devicePixelRatio).toSize());
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(QPointF(), QSizeF(size)), page, designSize, orientation, context);
    return pixmap;
}

} // namespace orv
