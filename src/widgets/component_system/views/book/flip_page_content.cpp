/*
 * Shows one flip item in its box: an image page through a configured image view child, a PDF page
 * rendered by the book backend, or a notice for a PDF that failed. PDF pages are rendered from
 * paint at a size that fits the box and the view's scale. Each result arrives asynchronously and
 * replaces the previous one. A shown part, when set, limits drawing to that rectangle. The changed
 * signal fires when the image settles or a render lands.
 */
#include "widgets/component_system/views/book/flip_page_content.h"

#include "core/ui/app_icons.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/configured_image_view.h"
#include "widgets/component_system/rendering_helpers.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orv {

FlipPageContent::FlipPageContent(const ComponentBuildContext &context, FlipItem item, ComponentFit fit)
    : m_item(std::move(item)), m_fit(fit)
{
    // Image pages delegate to the child view and forward its settled signal as changed. PDF pages
    // keep the backend and render nothing until they are painted.
    if (m_item.isPdfPage())
        m_pdf = &context.pdfBookBackend();
    else if (!m_item.isFailedPdf())
        m_image = qobject_cast<ConfiguredImageView *>(addFillingChild(buildConfiguredImage(context, 0, fit, m_item.source)));
    if (m_image)
        connect(m_image, &ConfiguredImageView::settled, this, &FlipPageContent::changed);
}

void FlipPageContent::setShownPart(const QRectF &part)
{
    m_shownPart = part;
    if (m_image)
        m_image->setShownPart(part);
    update();
}

FlipPageContent::~FlipPageContent() = default;

QString FlipPageContent::failedText()
{
    return QStringLiteral("PDF 加载失败");
}

QSize FlipPageContent::renderPixels(const QSizeF &points, const QSizeF &box, double deviceScale)
{
    if (points.isEmpty() || box.isEmpty() || !(deviceScale > 0))
        return {};
    // The page is fitted inside the box in device pixels, capped at kMaxDpi. For example, 600×800
    // points in a 300×300 box at scale 2 give 0.75 pixels per point, which is 450×600 pixels
    // unless the cap is lower.
    const double fit = std::min(box.width() / points.width(), box.height() / points.height());
    const double pixelsPerPoint = std::min(fit * deviceScale, kMaxDpi / 72.0);
    return QSize(std::max(1, int(std::lround(points.width() * pixelsPerPoint))),
                 std::max(1, int(std::lround(points.height() * pixelsPerPoint))));
}

double FlipPageContent::deviceScale() const
{
    if (!scene() || scene()->views().isEmpty())
        return 1;
    const QGraphicsView *view = scene()->views().constFirst();
    // The square root of the determinant is the view's average scale: a view scaled 1.5 on a
    // screen with a pixel ratio of 2 gives 3.
    return std::sqrt(std::abs(view->transform().determinant())) * view->devicePixelRatioF();
}

void FlipPageContent::resized()
{
    update();
}

void FlipPageContent::requestRender(double scale)
{
    const int index = m_item.pageNumber - 1;
    const QSize pixels = renderPixels(m_item.document->pagePointSize(index), size(), scale);
    // A size already requested is not asked for again, so repeated paints do not queue more
    // renders.
    if (pixels.isEmpty() || pixels == m_requested)
        return;
    m_requested = pixels;
    ++m_requests;
    const std::weak_ptr<int> alive = m_alive;
    const QSizeF box = size();
    m_pdf->render(m_item.document, index, pixels, [this, alive, pixels, box](const QImage &image) {
        // The result is dropped when the alive token has expired, when it answers an older
        // requested size, or when the image is null.
        if (alive.expired() || pixels != m_requested || image.isNull())
            return;
        m_rendered = image;
        m_renderedBox = box;
        update();
        emit changed();
    });
}

void FlipPageContent::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF whole = boxRect();
    if (whole.isEmpty())
        return;
    const QRectF box = m_shownPart.isNull() ? whole : whole.intersected(m_shownPart);
    if (m_item.isFailedPdf()) {
        // Rare: a plain clip keeps the notice centred on the whole page.
        painter->save();
        painter->setClipRect(box, Qt::IntersectClip);
        paintFailed(*painter, whole);
        painter->restore();
        return;
    }
    if (!m_item.isPdfPage() || box.isEmpty())
        return;
    // Only pages that are drawn are rendered; a page of another box is rendered again.
    // Rendered at most once per box: a turning sheet does not render per frame.
    if (m_renderedBox != size() || m_requested.isEmpty())
        requestRender(deviceScale());
    // Until a render for the current box arrives, the page is white. An earlier render for another
    // box is still drawn over the white, scaled.
    if (m_rendered.isNull() || m_renderedBox != size()) {
        painter->fillRect(box, Qt::white);
        if (m_rendered.isNull())
            return;
    }
    const QSizeF fitted = m_item.document->pagePointSize(m_item.pageNumber - 1)
                              .scaled(whole.size(), Qt::KeepAspectRatio);
    // The fit keeps the target within the box, so no clip is needed (on a turning sheet it
    // would be a path clip on every frame).
    auto [from, to] = ConfiguredImageView::fitRects(m_fit, fitted, whole);
    if (!m_shownPart.isNull())
        std::tie(from, to) = ConfiguredImageView::cutRects(from, to, m_shownPart);
    if (m_fit == ComponentFit::contain) {
        // White margins beside the page; the opaque page covers the rest (the strips reach a
        // pixel under it, so that no seam shows where the page is snapped to the pixels).
        if (to.isEmpty()) {
            painter->fillRect(box, Qt::white);
        } else {
            // Each strip overlaps the page by a pixel. Strips a pixel or less in either direction
            // are skipped.
            const QRectF margins[] = {QRectF(box.left(), box.top(), to.left() - box.left() + 1, box.height()),
                                      QRectF(to.right() - 1, box.top(), box.right() - to.right() + 1, box.height()),
                                      QRectF(box.left(), box.top(), box.width(), to.top() - box.top() + 1),
                                      QRectF(box.left(), to.bottom() - 1, box.width(), box.bottom() - to.bottom() + 1)};
            for (const QRectF &margin : margins) {
                if (margin.width() > 1 && margin.height() > 1)
                    painter->fillRect(margin, Qt::white);
            }
        }
    }
    if (to.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Maps fitted point coordinates to rendered pixels: a render 450 wide for a page fitted 300
    // wide gives sx 1.5.
    const double sx = m_rendered.width() / fitted.width();
    const double sy = m_rendered.height() / fitted.height();
    const QRectF source(from.x() * sx, from.y() * sy, from.width() * sx, from.height() * sy);
    drawImageSnapped(*painter, to, m_rendered, source);
    painter->restore();
}

void FlipPageContent::paintFailed(QPainter &painter, const QRectF &box)
{
    painter.fillRect(box, Qt::white);
    const double block = 48 + 6 + 18;
    const QRectF icon(box.center().x() - 24, box.center().y() - block / 2, 48, 48);
    paintAppIcon(painter, icon, AppIconGlyph::brokenImage, 48, QColor::fromRgbF(0, 0, 0, 0.38f));
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(0, 0, 0, 0.54f));
    painter.drawText(QRectF(box.left(), icon.bottom() + 6, box.width(), 18), Qt::AlignCenter, failedText());
}

} // namespace orv
