/*
 * Paints a borderless rounded rectangle in one fill colour. It also offers two static helpers used
 * alongside it: a black drop shadow with a given blur, downward offset and alpha, and a frameless
 * scroll area with a transparent background and no horizontal scrolling.
 */
#include "widgets/component_system/views/survey/survey_surface.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QScrollArea>

namespace orv {

SurveySurface::SurveySurface(QColor fill, int radius, QWidget *parent, bool squareBottom)
    : QWidget(parent)
    , m_fill(fill)
    , m_radius(radius)
    , m_squareBottom(squareBottom)
{
}

void SurveySurface::addSoftShadow(QWidget *widget, int blur, int offsetY, int alpha)
{
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(blur);
    shadow->setOffset(0, offsetY);
    shadow->setColor(QColor(0, 0, 0, alpha));
    widget->setGraphicsEffect(shadow);
}

QScrollArea *SurveySurface::makeScrollArea(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    // Resizable, so the inner widget follows the viewport's width, and with the horizontal bar
    // always off only vertical scrolling remains.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches the scroll area's viewport and content widget, so whatever lies
    // behind shows through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    return scroll;
}

void SurveySurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    // For a square bottom, the rectangle reaches one radius below the widget, so the lower rounded
    // corners fall outside the painted area and only the upper ones show.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, m_squareBottom ? m_radius : 0), m_radius, m_radius);
}

} // namespace orv
