// The fields of the text, art text, image and button types.

#include "editor/property/specific_property_form.h"

#include "models/shared_records.h"
#include "widgets/property/media_source_controls.h"
#include "widgets/property/property_row.h"

namespace orv {

namespace {

// A function-local static is built once, so callers can keep the returned reference. The values
// are weights stored as qlonglong.
const PropertyDropdown::Options &fontWeightOptions()
{
    static const PropertyDropdown::Options options{
        {qlonglong(100), QStringLiteral("细体 100")}, {qlonglong(300), QStringLiteral("轻体 300")},
        {qlonglong(400), QStringLiteral("常规 400")}, {qlonglong(500), QStringLiteral("中等 500")},
        {qlonglong(700), QStringLiteral("粗体 700")}, {qlonglong(900), QStringLiteral("黑体 900")}};
    return options;
}

// Stores the alignment as a lowercase keyword string, unlike the numeric weights above.
const PropertyDropdown::Options &alignmentOptions()
{
    static const PropertyDropdown::Options options{
        {QStringLiteral("left"), QStringLiteral("左对齐")},
        {QStringLiteral("center"), QStringLiteral("居中")},
        {QStringLiteral("right"), QStringLiteral("右对齐")},
        {QStringLiteral("justify"), QStringLiteral("两端对齐")}};
    return options;
}

// A field shown only while the switch stored under `key` is on.
PropertyField whenOn(const char *key, PropertyField field)
{
    // `key` is captured as a pointer, so callers pass string literals that outlive the field. A
    // missing key reads as an empty Json value and falls back to false, which keeps the field
    // hidden.
    field.shown = [key](const Json &component) { return jsonBool(component.value(key, Json()), false); };
    return field;
}

PropertyField contentField(const QString &key)
{
    // Shared by the text and art text types: a multi-line text field with the live option set.
    return textField(QStringLiteral("内容"), key, {.multiline = true, .live = true});
}

// The image source control over one key: the owner decides what a pick, a new text and a
// clear write.
struct ImageSourceWrites
{
    // The text of the pick action.
    QString pickLabel;
    MaterialLibraryType materialType;
    // Runs when the user asks to pick a file; the form it receives is the one that shows the
    // field.
    std::function<void(SpecificPropertyForm &)> pick;
    // Maps a typed source text to the Json patch to apply. Clearing the source calls it with an
    // empty text.
    std::function<Json(const QString &)> changed;
};

PropertyField imageSourceField(const QString &key, ImageSourceWrites writes)
{
    // Each lambda captures `form` by reference, so the preview must not outlive the form that
    // built it.
    return customField(key, [writes](const Json &value, SpecificPropertyForm &form) -> QWidget * {
        // The same pick closure is handed to the preview twice, so both pick actions run the
        // owner's pick.
        const auto pick = [&form, pick = writes.pick] { pick(form); };
        // Typed text goes through `changed` and then form.patch, so the owner alone decides which
        // keys a new source writes.
        return new PropertyThumbnailPreview(
            jsonString(value), pick, [&form, changed = writes.changed](const QString &text) { form.patch(changed(text)); },
            writes.pickLabel, writes.materialType, pick,
            [&form, changed = writes.changed] { form.patch(changed(QString())); });
    });
}

// What a new image source writes: its type told by the text, a cleared one is local.
Json imageSourcePatch(const QString &source)
{
    // A text beginning with "http" (which covers "https") is network; any other text, including an
    // empty one after a clear, is local. The check is case-sensitive, so "HTTP..." counts as
    // local.
    return Json{{"source", source.toStdString()},
                {"sourceType", source.startsWith(QLatin1String("http")) ? "network" : "local"}};
}

} // namespace

// Dotted keys such as "border.width" address nested values of the component.
PropertyFieldTable SpecificPropertyForm::textFields()
{
    return {
        contentField(QStringLiteral("content")),
        fontField(QStringLiteral("字体"), QStringLiteral("fontFamily")),
        numberField(QStringLiteral("字号"), QStringLiteral("fontSize")),
        selectField(QStringLiteral("字重"), QStringLiteral("fontWeight"), fontWeightOptions()),
        switchField(QStringLiteral("斜体"), QStringLiteral("italic")),
        selectField(QStringLiteral("对齐"), QStringLiteral("alignment"), alignmentOptions()),
        numberField(QStringLiteral("行高"), QStringLiteral("lineHeight")),
        numberField(QStringLiteral("字距"), QStringLiteral("letterSpacing")),
        colorField(QStringLiteral("文字颜色"), QStringLiteral("textColor")),
        colorField(QStringLiteral("背景颜色"), QStringLiteral("backgroundColor")),
        numberField(QStringLiteral("圆角"), QStringLiteral("radius")),
        // Shows the left side; one value sets all four.
        customField(QStringLiteral("padding.left"),
                    [](const Json &value, SpecificPropertyForm &form) -> QWidget * {
                        // The control reads only the left padding, defaulting to 0. Any edit
                        // writes all four sides, e.g. typing 12 stores padding 12 on every side.
                        return new PropertyNumberField(QStringLiteral("内边距"), jsonDouble(value, 0),
                                                       [&form](double padding) {
                                                           form.patch(Json{{"padding", PaddingModel::all(padding).toJson()}});
                                                       });
                    }),
        switchField(QStringLiteral("边框"), QStringLiteral("border.enabled")),
        numberField(QStringLiteral("边框宽度"), QStringLiteral("border.width")),
    };
}

// Art text stores its alignment under "align" and its fill under "color", not "alignment" and
// "textColor" as the text type does.
PropertyFieldTable SpecificPropertyForm::artTextFields()
{
    return {
        contentField(QStringLiteral("content")),
        fontField(QStringLiteral("字体"), QStringLiteral("fontFamily")),
        numberField(QStringLiteral("字号"), QStringLiteral("fontSize")),
        selectField(QStringLiteral("字重"), QStringLiteral("fontWeight"), fontWeightOptions()),
        switchField(QStringLiteral("斜体"), QStringLiteral("italic")),
        selectField(QStringLiteral("对齐"), QStringLiteral("align"), alignmentOptions()),
        colorField(QStringLiteral("填充颜色"), QStringLiteral("color")),
        switchField(QStringLiteral("渐变填充"), QStringLiteral("gradientEnabled")),
        whenOn("gradientEnabled", colorField(QStringLiteral("渐变起始色"), QStringLiteral("gradientStart"))),
        whenOn("gradientEnabled", colorField(QStringLiteral("渐变结束色"), QStringLiteral("gradientEnd"))),
        switchField(QStringLiteral("描边"), QStringLiteral("strokeEnabled")),
        whenOn("strokeEnabled", colorField(QStringLiteral("描边颜色"), QStringLiteral("strokeColor"))),
        whenOn("strokeEnabled", numberField(QStringLiteral("描边粗细"), QStringLiteral("strokeWidth"))),
        switchField(QStringLiteral("阴影 / 发光"), QStringLiteral("shadowEnabled")),
        whenOn("shadowEnabled", colorField(QStringLiteral("阴影颜色"), QStringLiteral("shadowColor"))),
        whenOn("shadowEnabled", numberField(QStringLiteral("阴影模糊"), QStringLiteral("shadowBlur"))),
        // The two offsets side by side.
        whenOn("shadowEnabled",
               customField(QString(), [](const Json &art, SpecificPropertyForm &form) -> QWidget * {
                   // Both offsets are read from the Json passed to this widget, each defaulting to
                   // 3. Each number field patches only its own key.
                   const auto offset = [&](const QString &label, const char *key) {
                       return new PropertyNumberField(label, jsonDouble(art.value(key, Json()), 3),
                                                      [&form, key](double value) { form.patch(Json{{key, value}}); });
                   };
                   return new PropertyRow({offset(QStringLiteral("阴影 X 偏移"), "shadowOffsetX"),
                                           offset(QStringLiteral("阴影 Y 偏移"), "shadowOffsetY")});
               })),
    };
}

PropertyFieldTable SpecificPropertyForm::imageFields()
{
    return {
        imageSourceField(QStringLiteral("source"),
                         {QStringLiteral("选择并导入本地图片"), MaterialLibraryType::image,
                          [](SpecificPropertyForm &form) {
                              // A file picked and imported here writes its path with sourceType
                              // "local". A typed source goes through imageSourcePatch, which can
                              // set "network".
                              form.importInto(imageFileExtensions(), [](const QString &path) {
                                  return Json{{"source", path.toStdString()}, {"sourceType", "local"}};
                              });
                          },
                          &imageSourcePatch}),
        fitField(),
        numberField(QStringLiteral("圆角"), QStringLiteral("radius")),
    };
}

// Unlike the image type, a button's image source writes only "imageSource", with no source type.
PropertyFieldTable SpecificPropertyForm::buttonFields()
{
    return {
        textField(QStringLiteral("按钮文本"), QStringLiteral("text")),
        fontField(QStringLiteral("字体"), QStringLiteral("fontFamily")),
        numberField(QStringLiteral("字号"), QStringLiteral("fontSize")),
        colorField(QStringLiteral("文字颜色"), QStringLiteral("textColor")),
        colorField(QStringLiteral("背景颜色"), QStringLiteral("backgroundColor")),
        switchField(QStringLiteral("启用渐变"), QStringLiteral("gradient.enabled")),
        imageSourceField(QStringLiteral("imageSource"),
                         {QStringLiteral("选择按钮背景图片"), MaterialLibraryType::button,
                          [](SpecificPropertyForm &form) { form.pickButtonImage(); },
                          [](const QString &source) { return Json{{"imageSource", source.toStdString()}}; }}),
        fitField(QStringLiteral("图片缩放"), QStringLiteral("imageFit")),
        numberField(QStringLiteral("圆角"), QStringLiteral("radius")),
        switchField(QStringLiteral("边框"), QStringLiteral("border.enabled")),
    };
}

void SpecificPropertyForm::pickButtonImage()
{
    // Used as the pick action of the button image field: an imported file's path becomes the new
    // imageSource.
    importInto(imageFileExtensions(), [](const QString &path) { return Json{{"imageSource", path.toStdString()}}; });
}

} // namespace orv
