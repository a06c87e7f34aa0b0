#pragma once

#include "models/json_readers.h"
#include "widgets/property/property_controls.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QPushButton;
class QWidget;

namespace orv {

class SpecificPropertyForm;
enum class AppIconGlyph : char16_t;

// ---- Field descriptor tables ----
//
// A type form is declared as a table of field descriptors, one per control, in display
// order; `SpecificPropertyForm` looks the table up by component type (its `fieldTables`)
// and keeps it for as long as the same component is shown:
//
//     PropertyFieldTable SpecificPropertyForm::timeFields()
//     {
//         return {selectField(QStringLiteral("日期格式"), "format", timeFormatItems()),
//                 numberField(QStringLiteral("字号"), "fontSize"),
//                 colorField(QStringLiteral("文字颜色"), "textColor")};
//     }
//
// - A descriptor names the JSON key of the value it shows ("fontSize"; "border.enabled"
//   for a value inside a nested object, written through `SpecificPropertyForm::nested`;
//   empty for a control that reads several keys and gets the component's whole JSON).
// - `make` builds the control from the stored value (the component's `toJson`, so after
//   the reader's defaults and clamps). Its callback writes through the form
//   (`SpecificPropertyForm::write`, `patch`, `nested`) and never captures the component:
//   the control outlives the snapshot it was made from.
// - The form is built when the component id, type or field table changes. After any
//   other change each descriptor's value is compared with the one its control shows; only
//   a control whose value changed gets a fresh counterpart to adopt (`AdoptingControl`),
//   so a focused control keeps its text and untouched controls are not rebuilt.
// - `shown`, when set, hides the control while it is false for the component's JSON.
// - The helpers below make the usual controls; `customField` takes any `make`.
struct PropertyField
{
    QString key;
    std::function<QWidget *(const Json &value, SpecificPropertyForm &form)> make;
    std::function<bool(const Json &component)> shown;

    // The value under `key` in the component's JSON (null when absent), or the whole JSON.
    Json valueIn(const Json &component) const;
};
using PropertyFieldTable = QList<PropertyField>;

struct NumberFieldOptions
{
    // The field's own range: applied by the control while typing and on commit.
    std::optional<double> min;
    std::optional<double> max;
    // The range the committed value is clamped into before it is written.
    std::optional<double> writeMin;
    std::optional<double> writeMax;
    // Rounded to the nearest integer, halves away from zero, before the clamp; written as
    // an integer.
    bool whole = false;
    // False: writes on Enter and focus loss only.
    bool live = true;
};

// Turns a stored value into the text shown and the committed text back into the value.
struct TextFieldCodec
{
    std::function<QString(const Json &)> show;
    std::function<Json(const QString &)> store;
};

PropertyField numberField(const QString &label, const QString &key, NumberFieldOptions options = {});
// A number clamped into min..max both while typing and when written; `whole` rounds it first.
PropertyField rangeField(const QString &label, const QString &key, double min, double max, bool whole);
PropertyField textField(const QString &label, const QString &key, PropertyTextFieldOptions options = {},
                        TextFieldCodec codec = {});
PropertyField switchField(const QString &label, const QString &key);
// A stored value that is none of the options is listed last, labelled by `extraLabel`
// (default: the value's text), so that it shows and stays until another option is picked.
PropertyField selectField(const QString &label, const QString &key, PropertyDropdown::Options options,
                          std::function<QString(const QVariant &)> extraLabel = {});
// The options, and the stored value last when it is none of them.
PropertyDropdown::Options withExtraOption(const PropertyDropdown::Options &options, const QVariant &stored,
                                          const std::function<QString(const QVariant &)> &extraLabel = {});
PropertyField colorField(const QString &label, const QString &key);
PropertyField fontField(const QString &label, const QString &key);
PropertyField dateTimeField(const QString &label, const QString &key);
PropertyField customField(const QString &key,
                          std::function<QWidget *(const Json &value, SpecificPropertyForm &form)> make);

// An outlined button with its icon; a throw from the handler is printed, not passed on.
QPushButton *outlinedButton(AppIconGlyph glyph, const QString &label, std::function<void()> onPressed);

// A small grey note below the controls; it shows no stored value.
PropertyField hintField(const QString &text);

// A control kept across refreshes: it is handed a freshly made counterpart to adopt only
// when the value to show differs from the one it shows.
struct RefreshedControl
{
    Json shown;
    QWidget *control = nullptr;
    // Adopted while focused: it may still show typed text for the same value ("2.6" for a
    // stored 3), so the next refresh hands it the value again.
    bool mayShowTyped = false;

    // Makes the control at first; later adopts a fresh one when `value` changed (or the
    // control may show typed text). False when
    // the control cannot adopt it (the owner then builds anew). Counts fresh controls in `made`.
    bool show(const Json &value, const std::function<QWidget *(const Json &)> &make, int &made);
};

// The JSON value a dropdown key stands for, and back.
Json jsonFromVariant(const QVariant &value);
QVariant variantFromJson(const Json &value);
// The number a whole-number field stores: rounded, halves away from zero.
double roundHalfAway(double value);

} // namespace orv
