/*
 * Paints one material's thumbnail and drives its decode off the UI thread. Construction marks
 * image-like types as loading. Each show or resize asks the injected or shared image loader for a
 * decode covering the widget's size in device pixels, and skips the request when the last one
 * already covers it. The loader's callback keeps only the answer to the newest request, stores the
 * image or the broken state, repaints and emits loaded. paintEvent draws according to the state,
 * scaling the image to cover the whole area.
 */
#include "widgets/material_library/material_library_thumbnail.h"

#include "core/material_library/material_library_type.h"
#include "core/ui/app_icons.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/image_loader.h"

#include <QPainter>
#include <QPointer>

namespace orv {

MaterialLibraryThumbnail::MaterialLibraryThumbnail(MaterialLibraryItem item, MaterialLibraryType type,
                                                   QWidget *parent, ImageLoader *loader)
    : QWidget(parent), m_item(std::move(item)), m_type(type), m_loader(loader ? loader : &ImageLoader::shared())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Other types keep State::icon and never ask for a decode.
    if (isImageLike())
        m_state = State::loading;
}

void MaterialLibraryThumbnail::setColors(const ColorScheme &colors)
{
    m_colors = colors;
    update();
}

ColorScheme MaterialLibraryThumbnail::colors() const
{
    if (m_colors)
        return *m_colors;
    // With no colours set, a window colour whose lightness is below 128 picks the dark theme.
    return ComponentBuildContext::themeColors(palette().color(QPalette::Window).lightness() < 128);
}

bool MaterialLibraryThumbnail::isImageLike() const
{
    return m_type == MaterialLibraryType::background || m_type == MaterialLibraryType::button
        || m_type == MaterialLibraryType::image;
}

void MaterialLibraryThumbnail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    requestImage();
}

void MaterialLibraryThumbnail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    requestImage();
}

void MaterialLibraryThumbnail::requestImage()
{
    if (!isImageLike() || size().isEmpty())
        return;
    // The request is in device pixels: a 100 x 80 widget at a ratio of 2 asks for 200 x 160.
    const QSize wanted = (QSizeF(size()) * devicePixelRatioF()).toSize();
    // A smaller area is served by the image already decoded.
    if (m_requested.width() >= wanted.width() && m_requested.height() >= wanted.height())
        return;
    m_requested = wanted;
    m_loader->loadFileCovering(m_item.absolutePath, wanted, this, [this, wanted](const QImage &image) {
        if (wanted != m_requested)
            return; // a larger request is under way
        m_image = image;
        // A null image from the loader counts as a failed decode.
        m_state = image.isNull() ? State::broken : State::image;
        update();
        emit loaded();
    });
}

void MaterialLibraryThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const ColorScheme scheme = colors();
    const QRectF area = rect();
    switch (m_state) {
    case State::image: {
        // Scaling by expanding fills the whole area. For example, a 400 x 200 image in a 100 x 100
        // area is shown at 200 x 100, placed 50 left of the area, and the clip crops 50 from each
        // side.
        const QSizeF shown = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(area.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(area);
        painter.drawImage(target, m_image);
        break;
    }
    case State::broken:
        paintAppIcon(painter, area, AppIconGlyph::brokenImage, kIconSize, scheme.error);
        break;
    // While loading, only the plain surface is shown until the decode ends.
    case State::loading:
        painter.fillRect(area, scheme.surfaceContainerHighest);
        break;
    case State::icon:
        painter.fillRect(area, scheme.surfaceContainerHighest);
        paintAppIcon(painter, area, materialTypeIcon(m_type), kIconSize, scheme.primary);
        break;
    }
}

} // namespace orv
