#pragma once

#include "models/enums/model_enums.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace orv {

// Where a circular gauge lies in a body: its centre, stroke width and radius. Nothing is
// drawn when the radius is not positive.
struct GaugeArcGeometry
{
    QPointF centre;
    double stroke = 0;
    double radius = 0;
};

// Draws the dial of the arc, semicircle and ring styles: track, progress, ticks, needle
// and end labels. Angles are radians, clockwise from the positive x axis (y down).
struct GaugePainter
{
    double fraction = 0; // 0..1
    double startAngle = 0;
    double sweepAngle = 0;
    double centreHeightFactor = 0.5;
    double radiusFactor = 0.42;
    bool needle = false;
    double minLabelAngle = 0;
    double maxLabelAngle = 0;
    QColor trackColor;
    QColor progressColor;
    QColor textColor;
    bool ticks = true;
    bool labels = true;
    QString minText;
    QString maxText;

    // The angles, factors and needle of a circular style (arc for the others).
    static GaugePainter forStyle(GaugeStyle style);

    GaugeArcGeometry geometry(const QSizeF &body) const;
    void paint(QPainter &painter, const QRectF &body) const;
    // One end label centred on the point at radius - 10 from the centre.
    void paintLabel(QPainter &painter, const GaugeArcGeometry &arc, double angle, const QString &text) const;

    bool operator==(const GaugePainter &) const = default;
    // A painter with other fields draws another picture.
    bool shouldRepaint(const GaugePainter &previous) const { return !(*this == previous); }
};

} // namespace orv
