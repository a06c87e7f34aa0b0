#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

namespace orv {

// The editor's picture of a signature pad: the background and four sample strokes that
// scale with the area, in the pen colour at opacity 0.35 and the pen width.
class SignaturePreviewPainter
{
public:
    static constexpr double kStrokeOpacity = 0.35;

    SignaturePreviewPainter(QColor penColor, double penWidth, QColor background)
        : m_penColor(penColor), m_penWidth(penWidth), m_background(background)
    {
    }

    void paint(QPainter &painter, const QSizeF &size) const;
    bool operator==(const SignaturePreviewPainter &) const = default;

private:
    QColor m_penColor;
    double m_penWidth;
    QColor m_background;
};

} // namespace orv
