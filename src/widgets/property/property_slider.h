#pragma once

#include "widgets/property/property_controls.h"

#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace orv {

// A caption, a slider over whole steps and a value text in one row. Every step the slider
// passes is reported; a refresh does not move the handle while it is held.
class PropertySlider : public QWidget, public AdoptingControl
{
    Q_OBJECT
public:
    using Format = std::function<QString(int step)>;

    // `valueText` is shown until the handle moves (a stored value between two steps);
    // empty: the format of the step.
    PropertySlider(const QString &label, int minimum, int maximum, int step, Format format,
                   std::function<void(int)> onChanged, const QString &valueText = {}, QWidget *parent = nullptr);

    QSlider *slider() const { return m_slider; }
    QLabel *valueLabel() const { return m_value; }
    bool adoptFrom(QWidget &fresh) override;

private:
    void showStep(int step, const QString &valueText);

    Format m_format;
    std::function<void(int)> m_onChanged;
    QLabel *m_caption = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_value = nullptr;
};

} // namespace orv
