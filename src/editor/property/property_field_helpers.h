#pragma once

#include "editor/property/specific_property_form.h"
#include "models/enums/enum_support.h"
#include "widgets/property/property_controls.h"

#include <algorithm>
#include <cmath>

namespace orv::fields {

// The controls of the type forms, each writing one key through the form's patch.

// Rounds halves away from zero, then clamps.
inline std::int64_t wholeNumber(double value, double min, double max)
{
    return std::int64_t(std::clamp(std::round(value), min, max));
}

inline QWidget *toggle(SpecificPropertyForm &form, const QString &label, bool value, const char *key)
{
    return new PropertySwitch(label, value, [&form, key](bool on) { form.patch(Json{{key, on}}); });
}

// A number stored as entered, clamped where bounds are given.
inline QWidget *number(SpecificPropertyForm &form, const QString &label, double value, const char *key,
                       std::optional<double> min = {}, std::optional<double> max = {})
{
    return new PropertyNumberField(
        label, value,
        [&form, key, min, max](double entered) {
            form.patch(Json{{key, PropertyNumberFieldState::clamp(entered, min, max)}});
        },
        min, max);
}

// A whole number: rounded, then clamped, written as an integer.
inline QWidget *whole(SpecificPropertyForm &form, const QString &label, double value, const char *key, double min,
                      double max)
{
    return new PropertyNumberField(
        label, value, [&form, key, min, max](double entered) { form.patch(Json{{key, wholeNumber(entered, min, max)}}); },
        min, max);
}

inline QWidget *text(SpecificPropertyForm &form, const QString &label, const QString &value, const char *key,
                     PropertyTextFieldOptions options = {})
{
    return new PropertyTextField(
        label, value, [&form, key](const QString &typed) { form.patch(Json{{key, typed.toStdString()}}); }, options);
}

inline QWidget *color(SpecificPropertyForm &form, const QString &label, Argb value, const char *key)
{
    return new PropertyColorField(label, value, [&form, key](Argb argb) { form.patch(Json{{key, argb}}); });
}

// A dropdown over an enumeration in declared order, with one label per value.
template <ModelEnum E>
QWidget *choice(SpecificPropertyForm &form, const QString &label, E value, const QStringList &labels, const char *key)
{
    PropertyDropdown::Options options;
    const std::vector<E> values = enumValues<E>();
    for (std::size_t i = 0; i < values.size() && i < std::size_t(labels.size()); ++i)
        options.append({enumName(values[i]), labels[qsizetype(i)]});
    return new PropertyDropdown(label, QVariant(enumName(value)), options, [&form, key](const QVariant &picked) {
        form.patch(Json{{key, picked.toString().toStdString()}});
    });
}

// A small grey hint below the controls.
QWidget *hint(const QString &text);

inline const QStringList kFitLabels{QStringLiteral("拉伸"), QStringLiteral("适应"), QStringLiteral("覆盖"),
                                    QStringLiteral("原始")};

} // namespace orv::fields
