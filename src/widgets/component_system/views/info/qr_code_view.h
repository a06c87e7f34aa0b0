#pragma once

#include "widgets/component_system/component_view.h"

#include <QImage>

namespace orv {

struct QrCodeComponent;

// The content of a QR-code component as a QR code: the box filled with the background
// colour, and centred in it a square on the shorter side (at least 40 pixels) holding the
// symbol inside a quiet margin of 8 pixels, its modules in the foreground colour.
class QrCodeView : public ComponentView
{
    Q_OBJECT
public:
    enum class ErrorLevel { L, M, Q, H };

    static constexpr double kMinimumSide = 40;
    static constexpr double kQuietMargin = 8;

    explicit QrCodeView(std::shared_ptr<const QrCodeComponent> component);
    ~QrCodeView() override;

    // "low" L, "quartile" Q, "high" H (exact lower-case words); anything else M.
    static ErrorLevel errorLevelFor(const QString &text);
    // The symbol, one pixel per module: dark modules in the colour, light ones
    // transparent; the version is chosen automatically. A null image when nothing can be
    // encoded (empty content, or more than the largest version holds).
    static QImage encode(const QString &content, ErrorLevel level, const QColor &color);

    ErrorLevel errorLevel() const { return m_level; }
    const QImage &symbol() const { return m_symbol; }
    // The code's square (quiet margin included) and the modules' area in the box. A box
    // shorter than 40 pixels gets the 40-pixel code scaled down to fit.
    QRectF codeRect() const;
    QRectF modulesRect() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

private:
    std::shared_ptr<const QrCodeComponent> m_component;
    ErrorLevel m_level;
    QImage m_symbol;
};

} // namespace orv
