/*
 * Maps a 0..1 volume onto a slider of `kSteps` steps and reports each step back as a fraction.
 * When it adopts a fresh slider it takes that slider's callback and, unless a drag is in progress,
 * its position, without reporting the position back.
 */
#include "widgets/property/property_volume_slider.h"

#include "core/debug_print.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

int stepOf(double volume)
{
    // Out-of-range volumes are pinned to 0..1 and then rounded to the nearest step. For example,
    // 0.33 × 20 = 6.6 gives step 7, and 1.4 gives step 20.
    return int(std::lround(std::clamp(volume, 0.0, 1.0) * PropertyVolumeSlider::kSteps));
}

} // namespace

PropertyVolumeSlider::PropertyVolumeSlider(double volume, std::function<void(double)> onChanged, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("volumeSlider"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->addWidget(new QLabel(QStringLiteral("音量"), this));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, kSteps);
    m_slider->setValue(stepOf(volume));
    row->addWidget(m_slider, 1);
    connect(m_slider, &QSlider::valueChanged, this, [this](int step) {
        if (m_onChanged)
            runGuarded(QStringLiteral("音量更新失败: "), [&] { m_onChanged(double(step) / kSteps); });
    });
}

bool PropertyVolumeSlider::adoptFrom(QWidget &fresh)
{
    auto *other = qobject_cast<PropertyVolumeSlider *>(&fresh);
    if (!other)
        return false;
    m_onChanged = other->m_onChanged;
    // A drag in progress keeps its handle where the finger is.
    if (!m_slider->isSliderDown()) {
        // Blocked so that showing the stored value does not report it back as an edit.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(other->m_slider->value());
    }
    return true;
}

} // namespace orv
