/*
 * Animates a card turning over between a configured photo and a gradient Back that shows the
 * label. A clock timer ticking every 16 ms drives step(), which moves m_value toward m_target by
 * elapsed clock time over kTurnMs. apply() eases that value into an angle from 0 to pi, shows the
 * front or the back by which half of the turn it is in, and sets the PerspectiveTurn transform on
 * the face that holds both sides. toggle() flips the target and restarts the timer, so a tap in
 * mid-turn reverses from wherever the card stands.
 */
#include "widgets/component_system/views/photo_wall/flip_photo_card.h"

#include "core/debug_print.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "core/ui/easing_curves.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/views/book/perspective_turn.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

class FlipPhotoCard::Back : public ComponentView
{
public:
    explicit Back(QString label) : m_label(std::move(label)) {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF box = boxRect();
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, QColor::fromRgba(0xFF42A5F5));
        gradient.setColorAt(1, QColor::fromRgba(0xFF5E35B1));
        QPainterPath path;
        path.addRoundedRect(box, kRadius, kRadius);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(path, gradient);
        QFont font = painter->font();
        font.setPixelSize(16);
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(box, Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
};

FlipPhotoCard::FlipPhotoCard(const ComponentBuildContext &context, const QString &source, ComponentFit fit,
                             QString label, bool interactive)
    : m_clock(context.clockSource()), m_timer(m_clock.createTimer()), m_label(std::move(label)),
      m_interactive(interactive)
{
    // Speed comes from elapsed clock time, not from the tick count, so a late tick only makes a
    // larger step.
    m_timer->setInterval(16);
    connect(m_timer.get(), &ClockTimer::timeout, this, [this] { runGuarded("flip card", [this] { step(); }); });
    // Both sides draw within the face, their corners cut by themselves: the face sets no
    // clip, which under the turn's perspective would be a path clip on every frame.
    m_face = addFillingChild(std::make_unique<ComponentView>());
    m_front = m_face->addFillingChild(buildConfiguredImage(context, kRadius, fit, source));
    m_back = m_face->addFillingChild(std::make_unique<Back>(m_label));
    // The value starts at 0, the front, so the back starts hidden.
    m_back->hide();
}

FlipPhotoCard::~FlipPhotoCard() = default;

bool FlipPhotoCard::turning() const
{
    return m_timer->isActive();
}

bool FlipPhotoCard::showsBack() const
{
    // Same test as apply(): the back shows once the eased value passes 0.5.
    return easeInOutCurve().valueForProgress(m_value) * std::numbers::pi > std::numbers::pi / 2;
}

void FlipPhotoCard::toggle()
{
    if (!m_interactive)
        return;
    // Target and flag flip together, so a reversal starts from the current m_value: at 0.4 on the
    // way to 1, a tap sets the target to 0, and the way back takes 0.4 × 380 = 152 ms.
    m_target = m_turned ? 0 : 1;
    m_turned = !m_turned;
    // Resetting m_last makes the first step measure from the tap, not from the end of the previous
    // turn.
    m_last = m_clock.elapsedMs();
    m_timer->start();
}

void FlipPhotoCard::step()
{
    const qint64 now = m_clock.elapsedMs();
    // A 16 ms tick moves 16 / 380, about 0.042 of a whole turn.
    const double delta = double(now - m_last) / kTurnMs;
    m_last = now;
    // The min and max keep a step from overshooting the target in either direction.
    m_value = m_target > m_value ? std::min(m_target, m_value + delta) : std::max(m_target, m_value - delta);
    if (std::abs(m_target - m_value) * kTurnMs < 1e-6) {
        m_value = m_target; // rounding of the steps
        m_timer->stop();
    }
    apply();
}

void FlipPhotoCard::resized()
{
    apply();
}

void FlipPhotoCard::apply()
{
    const double a = easeInOutCurve().valueForProgress(m_value) * std::numbers::pi;
    const bool back = a > std::numbers::pi / 2;
    m_front->setVisible(!back);
    m_back->setVisible(back);
    const QSizeF box = size();
    // The back is mirrored about its vertical centre line.
    m_back->setTransform(back ? QTransform(-1, 0, 0, 1, box.width(), 0) : QTransform());
    const PerspectiveTurn turn(a, kPerspective, QPointF(box.width() / 2, box.height() / 2));
    // When the turn reports edge-on, the face is hidden and keeps its previous transform instead
    // of taking the turn's.
    m_face->setVisible(!turn.edgeOn());
    if (!turn.edgeOn())
        m_face->setTransform(turn.transform());
}

} // namespace orv
