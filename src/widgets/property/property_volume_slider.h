#pragma once

#include "widgets/property/property_controls.h"

#include <functional>

class QSlider;

namespace orv {

// "音量" and a slider over 0..1 in 20 steps; every move reports the value, a multiple of 0.05.
class PropertyVolumeSlider : public QWidget, public AdoptingControl
{
    Q_OBJECT
public:
    static constexpr int kSteps = 20;

    PropertyVolumeSlider(double volume, std::function<void(double)> onChanged, QWidget *parent = nullptr);
    QSlider *slider() const { return m_slider; }
    bool adoptFrom(QWidget &fresh) override;

private:
    std::function<void(double)> m_onChanged;
    QSlider *m_slider = nullptr;
};

} // namespace orv
