/*
 * Builds the field descriptors that type forms list, converts values between JSON and dropdown
 * variants, and keeps controls alive across refreshes. Each helper returns a key plus a `make`
 * function. The form calls `make` with the value `valueIn` finds under that key, and the control's
 * callback writes the user's input back through `SpecificPropertyForm::write`.
 * `RefreshedControl::show` decides on each refresh whether a control is made, left alone or handed
 * a fresh copy to adopt, and it returns false so the owner knows to rebuild.
 */
#include "editor/property/property_fields.h"

#include "editor/property/specific_property_form.h"

#include "core/debug_print.h"
#include "core/ui/app_icons.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace orv {

Json PropertyField::valueIn(const Json &component) const
{
    // An empty key hands the control the whole component JSON, for controls that read several
    // keys.
    if (key.isEmpty())
        return component;
    const Json *at = &component;
    // Walks one object level per dotted part, so "border.enabled" reads
    // component["border"]["enabled"]. A missing key, or a non-object on the way, yields null
    // instead of throwing.
    for (const QString &part : key.split(u'.')) {
        if (!at->is_object())
            return nullptr;
        const auto found = at->find(part.toStdString());
        if (found == at->end())
            return nullptr;
        at = &*found;
    }
    return *at;
}

bool RefreshedControl::show(const Json &value, const std::function<QWidget *(const Json &)> &make, int &made)
{
    // First call: the control is made from the value, recorded as shown and counted, and true is
    // returned.
    if (!control) {
        control = make(value);
        shown = value;
        ++made;
        return true;
    }
    // An unchanged value keeps the existing control, and no widget is made.
    if (value == shown && !mayShowTyped)
        return true;
    // The fresh widget only donates its state. The unique_ptr deletes it when this call returns,
    // whether or not adoption succeeded.
    std::unique_ptr<QWidget> fresh(make(value));
    ++made;
    auto *adopting = dynamic_cast<AdoptingControl *>(control);
    // Adoption needs an AdoptingControl of exactly the same QObject class whose adoptFrom
    // succeeds. Otherwise false tells the owner to rebuild the whole form.
    if (!adopting || control->metaObject() != fresh->metaObject() || !adopting->adoptFrom(*fresh))
        return false;
    shown = value;
    // The focus check comes after adoption. Focus on the control or on any child of it sets the
    // flag.
    const QWidget *focused = QApplication::focusWidget();
    mayShowTyped = focused && (focused == control || control->isAncestorOf(focused));
    return true;
}

Json jsonFromVariant(const QVariant &value)
{
    // All four integer types become a signed 64-bit integer and both floating types a double. Any
    // other type, including an invalid variant, is written as its text.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return value.toString().toStdString();
    }
}

QVariant variantFromJson(const Json &value)
{
    // Integers are tested before the general number test, so a stored 3 comes back as an integer
    // variant and not as the double 3.0. Null, objects and arrays give an invalid variant.
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_integer())
        return QVariant::fromValue(value.get<qlonglong>());
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return {};
}

double roundHalfAway(double value)
{
    // std::round rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::round(value);
}

PropertyField numberField(const QString &label, const QString &key, NumberFieldOptions options)
{
    return {key, [label, key, options](const Json &value, SpecificPropertyForm &form) -> QWidget * {
                // The control starts from the stored number, with 0 as the fallback that
                // jsonDouble is given.
                auto *field = new PropertyNumberField(
                    label, jsonDouble(value, 0),
                    [&form, key, options](double typed) {
                        // The steps run in order: round, clamp, then cast. A typed 7.5 with whole
                        // set and writeMax 7 becomes 8, then 7, and is written as the integer 7.
                        // Without whole it is clamped to 7 and written as the double 7.0.
                        double number = options.whole ? roundHalfAway(typed) : typed;
                        number = PropertyNumberFieldState::clamp(number, options.writeMin, options.writeMax);
                        form.write(key, options.whole ? Json(std::int64_t(number)) : Json(number));
                    },
                    options.min, options.max);
                // With live off, the control reports only when the value is committed.
                field->setReportWhileTyping(options.live);
                return field;
            }};
}

PropertyField rangeField(const QString &label, const QString &key, double min, double max, bool whole)
{
    // The same bounds limit typing and the written value, so this field cannot write a number
    // outside min..max.
    return numberField(label, key, {.min = min, .max = max, .writeMin = min, .writeMax = max, .whole = whole});
}

PropertyField textField(const QString &label, const QString &key, PropertyTextFieldOptions options,
                        TextFieldCodec codec)
{
    return {key, [label, key, options, codec](const Json &value, SpecificPropertyForm &form) -> QWidget * {
                // Without a codec, the stored value is shown through jsonString and typed text is
                // stored as a plain JSON string.
                const QString text = codec.show ? codec.show(value) : jsonString(value);
                return new PropertyTextField(
                    label, text,
                    [&form, key, codec](const QString &typed) {
                        form.write(key, codec.store ? codec.store(typed) : Json(typed.toStdString()));
                    },
                    options);
            }};
}

PropertyField switchField(const QString &label, const QString &key)
{
    return {key, [label, key](const Json &value, SpecificPropertyForm &form) -> QWidget * {
                // The switch falls back to off when jsonBool finds no usable value.
                return new PropertySwitch(label, jsonBool(value, false),
                                          [&form, key](bool on) { form.write(key, on); });
            }};
}

PropertyDropdown::Options withExtraOption(const PropertyDropdown::Options &options, const QVariant &stored,
                                          const std::function<QString(const QVariant &)> &extraLabel)
{
    PropertyDropdown::Options shown = options;
    // Matching compares each option's key variant with the stored one. Example: options "left" and
    // "right" with a stored "middle" give a third entry, ("middle", extraLabel("middle") or
    // "middle").
    const bool known =
        std::any_of(options.begin(), options.end(), [&](const auto &option) { return option.first == stored; });
    // An invalid stored variant, as from a null JSON value, adds no entry.
    if (!known && stored.isValid())
        shown.append({stored, extraLabel ? extraLabel(stored) : stored.toString()});
    return shown;
}

PropertyField selectField(const QString &label, const QString &key, PropertyDropdown::Options options,
                          std::function<QString(const QVariant &)> extraLabel)
{
    return {key, [label, key, options, extraLabel](const Json &value, SpecificPropertyForm &form) -> QWidget * {
                const QVariant stored = variantFromJson(value);
                const PropertyDropdown::Options shown = withExtraOption(options, stored, extraLabel);
                return new PropertyDropdown(
                    label, stored.isValid() ? std::optional<QVariant>(stored) : std::nullopt, shown,
                    [&form, key](const QVariant &picked) { form.write(key, jsonFromVariant(picked)); });
            }};
}

PropertyField colorField(const QString &label, const QString &key)
{
    return {key, [label, key](const Json &value, SpecificPropertyForm &form) -> QWidget * {
                // Colors are stored as integers, and an absent value falls back to 0.
                return new PropertyColorField(label, jsonInt(value, 0),
                                              [&form, key](Argb color) { form.write(key, color); });
            }};
}

PropertyField fontField(const QString &label, const QString &key)
{
    return {key, [label, key](const Json &value, SpecificPropertyForm &form) -> QWidget * {
                return new PropertyFontField(label, jsonString(value), [&form, key](const QString &family) {
                    form.write(key, family.toStdString());
                });
            }};
}

PropertyField dateTimeField(const QString &label, const QString &key)
{
    return {key, [label, key](const Json &value, SpecificPropertyForm &form) -> QWidget * {
                return new PropertyDateTimeField(label, jsonString(value), [&form, key](const QString &moment) {
                    form.write(key, moment.toStdString());
                });
            }};
}

PropertyField customField(const QString &key,
                          std::function<QWidget *(const Json &value, SpecificPropertyForm &form)> make)
{
    return {key, std::move(make)};
}

QPushButton *outlinedButton(AppIconGlyph glyph, const QString &label, std::function<void()> onPressed)
{
    auto *button = new QPushButton(appIcon(glyph), label);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid palette(mid); border-radius: 8px; padding: 6px 10px; }"));
    // The button is the connection context, so the handler goes away with the button. runGuarded
    // catches a throw from the handler so it does not leave the slot.
    QObject::connect(button, &QPushButton::clicked, button, [onPressed = std::move(onPressed)] {
        runGuarded(QStringLiteral("按钮处理失败: "), onPressed);
    });
    return button;
}

// A small grey hint below the controls; it shows no stored value (keyed to the id, so it
// is made once).
PropertyField hintField(const QString &text)
{
    return customField(QStringLiteral("id"), [text](const Json &, SpecificPropertyForm &) -> QWidget * {
        auto *label = new QLabel(text);
        label->setObjectName(QStringLiteral("formHint"));
        label->setWordWrap(true);
        // The placeholder-text role takes its grey from the current palette.
        label->setForegroundRole(QPalette::PlaceholderText);
        QFont font = label->font();
        font.setPixelSize(11);
        label->setFont(font);
        return label;
    });
}

} // namespace orv
