/*
 * Fades a captured picture from full to zero opacity over its parent. The constructor starts a
 * QVariantAnimation, and each of its steps stores the opacity and repaints. The animation's end,
 * or an early finish call, hides the widget and schedules its deletion.
 */
#include "app/route_fade.h"

#include <QPainter>
#include <QVariantAnimation>

namespace orv {

RouteFade::RouteFade(QPixmap picture, int durationMs, QWidget *parent)
    : QWidget(parent), m_picture(std::move(picture))
{
    setObjectName(QStringLiteral("routeFade"));
    // Mouse events pass to the widgets beneath while the fade still covers them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);

    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(1.0);
    m_animation->setEndValue(0.0);
    m_animation->setDuration(durationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toReal();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, &RouteFade::finish);
    m_animation->start();
}

void RouteFade::finish()
{
    m_opacity = 0;
    hide();
    deleteLater();
}

void RouteFade::paintEvent(QPaintEvent *)
{
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.drawPixmap(rect(), m_picture);
}

} // namespace orv
