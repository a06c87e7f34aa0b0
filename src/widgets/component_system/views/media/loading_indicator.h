#pragma once

#include "widgets/component_system/component_view.h"

#include <QColor>

namespace orv {

// A circular progress mark of the given diameter and stroke, centred in the box over an
// optional fill, shown while a medium opens.
class LoadingIndicator : public ComponentView
{
    Q_OBJECT
public:
    LoadingIndicator(double diameter, double stroke, QColor color, QColor fill = Qt::transparent);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    double m_diameter;
    double m_stroke;
    QColor m_color;
    QColor m_fill;
};

} // namespace orv
