#pragma once

#include "models/json_readers.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace orv {

struct GaugeComponent;
struct GaugePainter;
struct LinearGaugePainter;

// The gauge card for one step of the value animation: the component's settings with the
// shown value in place of its value. The colour is always that of the target value.
class GaugeBody
{
public:
    static constexpr double kCornerRadius = 14;
    static constexpr double kPadding = 12;

    GaugeBody(const GaugeComponent &component, double shownValue);

    // The number with exactly `decimals` digits after the point, rounded.
    static QString format(double value, int decimals);
    // The progress colour: the danger, warning or progress colour by the component's value.
    static Argb resolveColor(const GaugeComponent &component);

    // (shown - min) / (max - min) in 0..1; 0.5 for an empty scale.
    double fraction() const;
    QString valueText() const;
    GaugePainter circularPainter() const;
    LinearGaugePainter linearPainter() const;

    // The card in the box: background, border, title and the style's body.
    void paint(QPainter &painter, const QRectF &box) const;
    // The area below the title that the style's body fills.
    QRectF bodyRect(const QRectF &box) const;

private:
    void buildBody(QPainter &painter, const QRectF &body) const;
    void buildCircular(QPainter &painter, const QRectF &body) const;
    void buildLinear(QPainter &painter, const QRectF &body) const;
    void buildDigital(QPainter &painter, const QRectF &body) const;
    void centerValue(QPainter &painter, const QRectF &body) const;
    // The minimum at the left and the maximum at the right of the row.
    void minMaxRow(QPainter &painter, const QRectF &row) const;
    QString formatted(double value) const;

    const GaugeComponent &m_component;
    double m_shown;
};

} // namespace orv
