/*
 * Renders a QR-code component's content with libqrencode into an image with one pixel per module,
 * once at construction. paint scales that image into a centred square. errorLevelFor reads the
 * level from the component's text, encode builds the symbol from the content's UTF-8 bytes, and
 * codeRect and modulesRect lay out the square and its quiet margin. paint fills the background and
 * draws the symbol without smoothing.
 */
#include "widgets/component_system/views/info/qr_code_view.h"

#include "core/ui/argb_color.h"
#include "models/components/qr_code_component.h"

#include <QPainter>

#include <qrencode.h>

namespace orv {

namespace {

QRecLevel encoderLevel(QrCodeView::ErrorLevel level)
{
    switch (level) {
    case QrCodeView::ErrorLevel::L: return QR_ECLEVEL_L;
    case QrCodeView::ErrorLevel::M: return QR_ECLEVEL_M;
    case QrCodeView::ErrorLevel::Q: return QR_ECLEVEL_Q;
    case QrCodeView::ErrorLevel::H: return QR_ECLEVEL_H;
    }
    // Reached only for a value outside the four enumerators; it falls back to M, like
    // errorLevelFor.
    return QR_ECLEVEL_M;
}

} // namespace

QrCodeView::QrCodeView(std::shared_ptr<const QrCodeComponent> component)
    : m_component(std::move(component)), m_level(errorLevelFor(m_component->errorCorrectionLevel))
{
    // The symbol is encoded here and cached; paint only scales it.
    m_symbol = encode(m_component->content, m_level, argbColor(m_component->foregroundColor));
}

QrCodeView::~QrCodeView() = default;

QrCodeView::ErrorLevel QrCodeView::errorLevelFor(const QString &text)
{
    if (text == QLatin1String("low"))
        return ErrorLevel::L;
    if (text == QLatin1String("quartile"))
        return ErrorLevel::Q;
    if (text == QLatin1String("high"))
        return ErrorLevel::H;
    return ErrorLevel::M;
}

QImage QrCodeView::encode(const QString &content, ErrorLevel level, const QColor &color)
{
    const QByteArray data = content.toUtf8();
    if (data.isEmpty())
        return {};
    // Version 0 lets the library pick the smallest version that fits. QR_MODE_8 with case
    // sensitivity on encodes the bytes as 8-bit data; a null result means encoding failed.
    QRcode *code = QRcode_encodeString(data.constData(), 0, encoderLevel(level), QR_MODE_8, 1);
    if (!code)
        return {};
    const int width = code->width;
    QImage symbol(width, width, QImage::Format_ARGB32_Premultiplied);
    symbol.fill(Qt::transparent);
    const QRgb dark = color.rgba64().premultiplied().toArgb32();
    for (int y = 0; y < width; ++y) {
        auto *row = reinterpret_cast<QRgb *>(symbol.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // In libqrencode's output the lowest bit of each byte marks a dark module.
            if (code->data[y * width + x] & 1)
                row[x] = dark;
        }
    }
    QRcode_free(code);
    return symbol;
}

QRectF QrCodeView::codeRect() const
{
    const double shorter = std::min(size().width(), size().height());
    // Example: a 100 × 60 box gives shorter 60, side 60 and drawn 60, so the code is (20, 0, 60,
    // 60).
    const double side = std::max(kMinimumSide, shorter);
    const double drawn = std::min(side, shorter);
    return QRectF((size().width() - drawn) / 2, (size().height() - drawn) / 2, drawn, drawn);
}

QRectF QrCodeView::modulesRect() const
{
    const QRectF code = codeRect();
    const double side = std::max(kMinimumSide, code.width());
    // The margin shrinks with the code below 40 pixels: a 20-pixel code gets 8 * 20 / 40 = 4,
    // while a 60-pixel code keeps 8.
    const double margin = kQuietMargin * code.width() / side;
    return code.adjusted(margin, margin, -margin, -margin);
}

void QrCodeView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(boxRect(), argbColor(m_component->backgroundColor));
    const QRectF modules = modulesRect();
    // An empty or unencodable content or an empty area leaves just the background.
    if (m_symbol.isNull() || modules.isEmpty())
        return;
    // Whole modules, not smoothed: scanners need sharp edges.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The width × width image is stretched over the modules' area, one pixel per module.
    painter->drawImage(modules, m_symbol);
    painter->restore();
}

} // namespace orv
