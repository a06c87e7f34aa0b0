/*
 * Builds a captioned slider row and keeps its value text in step with the handle. Moving the
 * handle formats the new step into the label and reports it to the owner. `showStep` places the
 * handle with signals blocked, so a value set by the owner is shown without being reported back.
 * `adoptFrom` uses it to take over the settings of a fresh slider.
 */
#include "widgets/property/property_slider.h"

#include "core/debug_print.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace orv {

PropertySlider::PropertySlider(const QString &label, int minimum, int maximum, int step, Format format,
                               std::function<void(int)> onChanged, const QString &valueText, QWidget *parent)
    : QWidget(parent), m_format(std::move(format)), m_onChanged(std::move(onChanged))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    m_caption = new QLabel(label, this);
    row->addWidget(m_caption);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(minimum, maximum);
    // With a page step of 1, a click on the track moves a single step rather than jumping several.
    m_slider->setPageStep(1);
    row->addWidget(m_slider, 1);
    m_value = new QLabel(this);
    m_value->setMinimumWidth(40);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_value);
    showStep(step, valueText);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        m_value->setText(m_format(value));
        if (m_onChanged)
            runGuarded(QStringLiteral("属性滑块处理失败: "), [&] { m_onChanged(value); });
    });
}

void PropertySlider::showStep(int step, const QString &valueText)
{
    // Blocking keeps this programmatic move from emitting valueChanged. Otherwise it would replace
    // `valueText` with the formatted step and report the stored value back as an edit.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(step);
    m_value->setText(valueText.isEmpty() ? m_format(m_slider->value()) : valueText);
}

bool PropertySlider::adoptFrom(QWidget &fresh)
{
    auto *other = qobject_cast<PropertySlider *>(&fresh);
    if (!other)
        return false;
    m_caption->setText(other->m_caption->text());
    m_format = other->m_format;
    m_onChanged = other->m_onChanged;
    m_slider->setRange(other->m_slider->minimum(), other->m_slider->maximum());
    // While the handle is held, the caption, format, callback and range still update, but the
    // position and text stay under the finger.
    if (!m_slider->isSliderDown())
        showStep(other->m_slider->value(), other->m_value->text());
    return true;
}

} // namespace orv
