// The fields of the media source components (video, audio, live stream, PDF, camera, hdmi)
// and of the media lists (carousels, photo wall, page-flip book, video wall).

#include "editor/property/specific_property_form.h"

#include "controllers/editor_controller.h"
#include "core/debug_print.h"
#include "core/ui/app_icons.h"
#include "models/components/video_component.h"
#include "models/enums/enum_support.h"
#include "models/errors/app_exception.h"
#include "widgets/common/app_toast.h"
#include "widgets/property/media_source_controls.h"
#include "widgets/property/property_slider.h"
#include "widgets/property/video_source_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace orv {

namespace {

const QStringList kVideoExtensions{"mp4", "mov", "m4v", "webm", "avi", "mkv"};

// A dropdown over an enumeration in declared order, one label per value.
template <ModelEnum E>
PropertyField enumField(const QString &label, const QString &key, const QStringList &labels)
{
    PropertyDropdown::Options options;
    const std::vector<E> values = enumValues<E>();
    for (std::size_t i = 0; i < values.size() && i < std::size_t(labels.size()); ++i)
        options.append({enumName(values[i]), labels[qsizetype(i)]});
    return selectField(label, key, options);
}

PropertyField indicatorField()
{
    return enumField<CarouselIndicatorStyle>(QStringLiteral("指示器"), QStringLiteral("indicatorStyle"),
                                             {QStringLiteral("无"), QStringLiteral("圆点"), QStringLiteral("数字")});
}

// `source` and the kind its text names: "network" for a text beginning with "http".
Json sourcePatch(const QString &source)
{
    const bool network = source.startsWith(QStringLiteral("http"));
    return Json{{"source", source.toStdString()}, {"sourceType", network ? "network" : "local"}};
}

// Writes to the component the form shows, even when the selection moved on meanwhile (a
// text committed as its field loses the focus).
bool patchShown(SpecificPropertyForm &form, const Json &patch)
{
    const ComponentPtr &shown = form.component();
    return shown && form.patch(patch, PropertyTarget{shown->pageId, shown->id, shown->type()});
}

Json localSourcePatch(const QString &path)
{
    return Json{{"source", path.toStdString()}, {"sourceType", "local"}};
}

Json jsonList(const QStringList &list)
{
    Json paths = Json::array();
    for (const QString &path : list)
        paths.push_back(path.toStdString());
    return paths;
}

// "选择并导入本地文件" beside the library button; both write `source` with "local".
QWidget *importRow(SpecificPropertyForm &form, const QStringList &extensions, MaterialLibraryType libraryType)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(outlinedButton(AppIconGlyph::folder, QStringLiteral("选择并导入本地文件"),
                                   [&form, extensions] { form.importInto(extensions, localSourcePatch); }),
                    1);
    auto *library = new QToolButton;
    library->setObjectName(QStringLiteral("libraryPick"));
    library->setIcon(appIcon(AppIconGlyph::photoLibrary));
    library->setToolTip(QStringLiteral("从素材库选择"));
    QObject::connect(library, &QToolButton::clicked, library, [&form, libraryType, library] {
        runGuarded(QStringLiteral("素材选择失败: "), [&] {
            const std::optional<PropertyTarget> target = form.context().properties.captureComponent();
            const QStringList picked =
                MediaSourceDialogs::current().pickFromLibrary(library, {libraryType}, libraryType, false);
            if (!picked.isEmpty() && target)
                form.patch(localSourcePatch(picked.first()), target);
        });
    });
    line->addWidget(library);
    return row;
}

// The strip of the list under `key` with its library picks and list dialog.
PropertyField assetListField(const QString &key, const QString &title, const QString &itemLabel,
                             const QString &emptyText, MaterialLibraryType libraryType,
                             QList<MaterialLibraryType> allowed)
{
    return customField(key, [=](const Json &value, SpecificPropertyForm &form) -> QWidget * {
        return new PropertyAssetList(
            jsonStringList(value), [&form, key](const QStringList &list) { form.write(key, jsonList(list)); }, title,
            itemLabel, emptyText, libraryType, allowed);
    });
}

// The multi-file import button; it shows no stored value, so it is keyed to the id.
PropertyField multiImportField(const QString &label, const QStringList &extensions, const QString &key)
{
    return customField(QStringLiteral("id"), [=](const Json &, SpecificPropertyForm &form) {
        return SpecificPropertyForm::multiImport(form, label, extensions, key);
    });
}

} // namespace

PropertyField SpecificPropertyForm::fitField(const QString &label, const QString &key)
{
    return enumField<ComponentFit>(label, key,
                                   {QStringLiteral("拉伸"), QStringLiteral("适应"), QStringLiteral("覆盖"),
                                    QStringLiteral("原始")});
}

PropertyField SpecificPropertyForm::volume()
{
    constexpr int steps = 20;
    return customField(QStringLiteral("volume"), [](const Json &value, SpecificPropertyForm &form) -> QWidget * {
        const int step = int(std::lround(std::clamp(jsonDouble(value, 1), 0.0, 1.0) * steps));
        return new PropertySlider(
            QStringLiteral("音量"), 0, steps, step, [](int at) { return QStringLiteral("%1%").arg(at * 100 / steps); },
            [&form](int at) { form.write(QStringLiteral("volume"), double(at) / steps); });
    });
}

PropertyField SpecificPropertyForm::sourceField(const QString &label, const QStringList &extensions,
                                                MaterialLibraryType libraryType)
{
    return customField(QStringLiteral("source"), [=](const Json &value, SpecificPropertyForm &form) -> QWidget * {
        auto *field = new PropertyTextField(label, jsonString(value),
                                            [&form](const QString &typed) { patchShown(form, sourcePatch(typed)); });
        return new PropertyGroup(QString(), {field, importRow(form, extensions, libraryType)}, true);
    });
}

QWidget *SpecificPropertyForm::multiImport(SpecificPropertyForm &form, const QString &label,
                                           const QStringList &extensions, const QString &key)
{
    return outlinedButton(AppIconGlyph::addPhotoAlternate, label, [&form, extensions, key] {
        PropertyFormContext &context = form.context();
        if (!context.assets)
            return;
        const std::optional<PropertyTarget> target = context.properties.captureComponent();
        if (!target)
            return;
        PropertyController &properties = context.properties;
        EditorController &editor = context.editor;
        pickAndImportMultiple(
            *context.assets, extensions, &editor,
            [&properties, &editor, target, key](const QStringList &stored) {
                const ComponentPtr component = properties.componentAt(*target);
                if (stored.isEmpty() || !component)
                    return;
                // Appended to the list as it is now: what changed during the import stays.
                const Json json = component->toJson();
                QStringList list = jsonStringList(json.contains(key.toStdString()) ? json.at(key.toStdString()) : Json());
                list << stored;
                if (properties.patchComponent(Json{{key.toStdString(), jsonList(list)}}, target))
                    editor.markChanged();
            },
            &form);
    });
}

PropertyFieldTable SpecificPropertyForm::videoFields()
{
    const PropertyField source =
        customField(QStringLiteral("source"), [](const Json &value, SpecificPropertyForm &form) -> QWidget * {
            return new PropertyVideoPreview(
                jsonString(value), [&form] { form.importInto(kVideoExtensions, localSourcePatch); },
                [&form](const QString &text) { patchShown(form, sourcePatch(text)); },
                [&form] {
                    const auto *video = dynamic_cast<const VideoComponent *>(form.component().get());
                    if (!video || video->source.trimmed().isEmpty())
                        return;
                    try {
                        previewVideoSource(&form, video->source);
                    } catch (...) {
                        AppToast::showError(QStringLiteral("预览失败：") + describeCurrentException());
                    }
                },
                MaterialLibraryType::video);
        });
    return {source, switchField(QStringLiteral("自动播放"), QStringLiteral("autoPlay")),
            switchField(QStringLiteral("循环播放"), QStringLiteral("loop")),
            switchField(QStringLiteral("显示控制条"), QStringLiteral("showControls")), volume()};
}

PropertyFieldTable SpecificPropertyForm::audioFields()
{
    return {sourceField(QStringLiteral("音频文件"), {"mp3", "wav", "flac", "aac", "m4a", "ogg"},
                        MaterialLibraryType::music),
            volume(), switchField(QStringLiteral("自动播放"), QStringLiteral("autoPlay")),
            switchField(QStringLiteral("循环播放"), QStringLiteral("loop")),
            switchField(QStringLiteral("默认折叠显示（仅音乐图标）"), QStringLiteral("defaultCollapsed")),
            switchField(QStringLiteral("显示控制条"), QStringLiteral("showControls"))};
}

PropertyFieldTable SpecificPropertyForm::liveStreamFields()
{
    const TextFieldCodec trimmed{{}, [](const QString &text) { return Json(text.trimmed().toStdString()); }};
    return {textField(QStringLiteral("视频流地址（RTSP/RTMP/HLS/HTTP）"), QStringLiteral("source"), {}, trimmed),
            volume(), switchField(QStringLiteral("自动播放"), QStringLiteral("autoPlay")),
            switchField(QStringLiteral("显示控制条"), QStringLiteral("showControls"))};
}

PropertyFieldTable SpecificPropertyForm::pdfFields()
{
    return {sourceField(QStringLiteral("PDF 文件"), {"pdf"}, MaterialLibraryType::pdf),
            rangeField(QStringLiteral("起始页"), QStringLiteral("startPage"), 1, 99999, true),
            switchField(QStringLiteral("允许翻页"), QStringLiteral("allowSwipe")),
            switchField(QStringLiteral("允许缩放"), QStringLiteral("allowZoom")),
            hintField(QStringLiteral("Word / PPT 暂不支持，请转换 PDF。"))};
}

PropertyFieldTable SpecificPropertyForm::extensionVideoFields(ComponentType type)
{
    const bool camera = type == ComponentType::camera;
    // Shows `configuration.source` trimmed; writes a configuration of the source alone.
    const TextFieldCodec source{
        [](const Json &configuration) {
            const auto found = configuration.is_object() ? configuration.find("source") : configuration.end();
            return found != configuration.end() && found->is_string()
                       ? QString::fromStdString(found->get<std::string>()).trimmed()
                       : QString();
        },
        [](const QString &text) { return Json{{"source", text.trimmed().toStdString()}}; }};
    return {textField(camera ? QStringLiteral("视频源（留空自动检测本机摄像头）") : QStringLiteral("视频源（URL 或本地路径）"),
                      QStringLiteral("configuration"), {}, source),
            hintField(camera ? QStringLiteral("提示：留空会自动检测本机摄像头并依次尝试设备名/备选地址；也可手动填写 "
                                              "av://dshow:video=设备名 或 RTSP 视频流地址。")
                             : QStringLiteral("提示：HDMI 采集需硬件提供视频流（如 RTSP），未配置时显示占位。"))};
}

PropertyFieldTable SpecificPropertyForm::imageCarouselFields()
{
    return {assetListField(QStringLiteral("images"), QStringLiteral("素材列表"), QStringLiteral("图片"),
                           QStringLiteral("暂无图片，点击下方按钮添加"), MaterialLibraryType::image,
                           {MaterialLibraryType::image}),
            multiImportField(QStringLiteral("添加图片"), {"jpg", "jpeg", "png", "webp", "gif"}, QStringLiteral("images")),
            numberField(QStringLiteral("间隔秒数"), QStringLiteral("intervalSeconds")),
            enumField<CarouselTransition>(QStringLiteral("动画"), QStringLiteral("transition"),
                                          {QStringLiteral("滑动"), QStringLiteral("淡入淡出"), QStringLiteral("缩放"),
                                           QStringLiteral("翻转"), QStringLiteral("旋转"), QStringLiteral("上滑"),
                                           QStringLiteral("下滑")}),
            indicatorField()};
}

PropertyFieldTable SpecificPropertyForm::videoCarouselFields()
{
    return {assetListField(QStringLiteral("videos"), QStringLiteral("视频列表"), QStringLiteral("视频"),
                           QStringLiteral("暂无视频，点击下方按钮添加"), MaterialLibraryType::video,
                           {MaterialLibraryType::video}),
            switchField(QStringLiteral("自动播放"), QStringLiteral("autoPlay")),
            switchField(QStringLiteral("循环"), QStringLiteral("loop")),
            numberField(QStringLiteral("间隔秒数"), QStringLiteral("intervalSeconds")), volume()};
}

PropertyFieldTable SpecificPropertyForm::mixedCarouselFields()
{
    const PropertyField buttons =
        customField(QStringLiteral("id"), [](const Json &, SpecificPropertyForm &form) -> QWidget * {
            auto *row = new QWidget;
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(multiImport(form, QStringLiteral("添加图片"), imageFileExtensions(),
                                        QStringLiteral("sources")),
                            1);
            line->addWidget(multiImport(form, QStringLiteral("添加视频"), kVideoExtensions, QStringLiteral("sources")), 1);
            return row;
        });
    return {assetListField(QStringLiteral("sources"), QStringLiteral("素材列表"), QStringLiteral("素材"),
                           QStringLiteral("暂无素材，点击下方按钮添加"), MaterialLibraryType::image,
                           {MaterialLibraryType::image, MaterialLibraryType::video}),
            buttons, numberField(QStringLiteral("间隔秒数"), QStringLiteral("intervalSeconds")), fitField(),
            indicatorField()};
}

PropertyFieldTable SpecificPropertyForm::photoWallFields()
{
    return {enumField<PhotoWallEffect>(QStringLiteral("效果模式"), QStringLiteral("effect"),
                                       {QStringLiteral("网格滚动"), QStringLiteral("3D 立体墙"), QStringLiteral("手风琴"),
                                        QStringLiteral("翻转卡片"), QStringLiteral("翻书")}),
            rangeField(QStringLiteral("翻页间隔（秒，0 为不自动）"), QStringLiteral("intervalSeconds"), 0, 3600, true),
            assetListField(QStringLiteral("images"), QStringLiteral("素材列表"), QStringLiteral("照片"),
                           QStringLiteral("暂无照片，点击下方按钮添加"), MaterialLibraryType::image,
                           {MaterialLibraryType::image}),
            multiImportField(QStringLiteral("添加照片"), imageFileExtensions(),
                             QStringLiteral("images")),
            switchField(QStringLiteral("动态效果"), QStringLiteral("animated")),
            switchField(QStringLiteral("横向滚动"), QStringLiteral("horizontal")),
            rangeField(QStringLiteral("滚动速度（像素/秒，0 为不滚动）"), QStringLiteral("scrollSpeed"), 0, 300, false),
            rangeField(QStringLiteral("列数"), QStringLiteral("columns"), 1, 8, true),
            numberField(QStringLiteral("间距"), QStringLiteral("spacing")), fitField()};
}

PropertyFieldTable SpecificPropertyForm::pageFlipFields()
{
    return {assetListField(QStringLiteral("pages"), QStringLiteral("素材列表"), QStringLiteral("页面"),
                           QStringLiteral("暂无页面，点击下方按钮添加"), MaterialLibraryType::image,
                           {MaterialLibraryType::image, MaterialLibraryType::pdf}),
            multiImportField(QStringLiteral("添加页面"), {"jpg", "jpeg", "png", "webp", "gif", "bmp", "pdf"},
                             QStringLiteral("pages")),
            switchField(QStringLiteral("双页模式"), QStringLiteral("doublePage")), fitField(),
            hintField(QStringLiteral("提示：页面支持多张图片和 PDF 文档，PDF 会自动展开为多页滑动浏览；双页模式像翻开的书一样左右并排展示。"))};
}

PropertyFieldTable SpecificPropertyForm::videoWallFields()
{
    const PropertyField list =
        customField(QStringLiteral("videos"), [](const Json &value, SpecificPropertyForm &form) -> QWidget * {
            return new PropertyMediaSourceList(jsonStringList(value), [&form](const QStringList &videos) {
                form.write(QStringLiteral("videos"), jsonList(videos));
            });
        });
    return {list,
            multiImportField(QStringLiteral("添加视频"), {"mp4", "mkv", "mov", "webm", "avi", "flv"},
                             QStringLiteral("videos")),
            rangeField(QStringLiteral("列数"), QStringLiteral("columns"), 1, 8, true),
            rangeField(QStringLiteral("间距"), QStringLiteral("spacing"), 0, 32, false), fitField(),
            switchField(QStringLiteral("静音播放"), QStringLiteral("muted")),
            switchField(QStringLiteral("循环播放"), QStringLiteral("loop")),
            switchField(QStringLiteral("显示视频编号"), QStringLiteral("showLabels")),
            colorField(QStringLiteral("背景颜色"), QStringLiteral("backgroundColor"))};
}

} // namespace orv
