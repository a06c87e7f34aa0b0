#include "editor/property/property_field_helpers.h"

#include "controllers/editor_controller.h"
#include "core/debug_print.h"
#include "core/repositories/asset_repository.h"
#include "core/ui/app_icons.h"
#include "models/components/audio_component.h"
#include "models/components/extension_component.h"
#include "models/components/image_carousel_component.h"
#include "models/components/live_stream_component.h"
#include "models/components/mixed_carousel_component.h"
#include "models/components/page_flip_component.h"
#include "models/components/pdf_component.h"
#include "models/components/photo_wall_component.h"
#include "models/components/video_carousel_component.h"
#include "models/components/video_component.h"
#include "models/components/video_wall_component.h"
#include "models/errors/app_exception.h"
#include "widgets/common/app_toast.h"
#include "widgets/property/media_source_controls.h"
#include "widgets/property/video_source_preview.h"
#include "widgets/property/property_volume_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace orv {

namespace fields {

QWidget *hint(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("formHint"));
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    return label;
}

} // namespace fields

using namespace fields;

namespace {

const QStringList kVideoExtensions{"mp4", "mov", "m4v", "webm", "avi", "mkv"};
const QStringList kIndicatorLabels{QStringLiteral("无"), QStringLiteral("圆点"), QStringLiteral("数字")};
const QStringList kTransitionLabels{QStringLiteral("滑动"), QStringLiteral("淡入淡出"), QStringLiteral("缩放"),
                                    QStringLiteral("翻转"),  QStringLiteral("旋转"),      QStringLiteral("上滑"),
                                    QStringLiteral("下滑")};
const QStringList kPhotoWallEffectLabels{QStringLiteral("网格滚动"), QStringLiteral("3D 立体墙"),
                                         QStringLiteral("手风琴"), QStringLiteral("翻转卡片"), QStringLiteral("翻书")};

// `source` and the kind its text names: "network" for a text beginning with "http".
Json sourcePatch(const QString &source)
{
    const bool network = source.startsWith(QStringLiteral("http"));
    return Json{{"source", source.toStdString()}, {"sourceType", network ? "network" : "local"}};
}

// An outlined button across the width with an icon before its label.
QPushButton *outlinedButton(AppIconGlyph glyph, const QString &label, std::function<void()> onPressed)
{
    auto *button = new QPushButton(appIcon(glyph), label);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid palette(mid); border-radius: 8px; padding: 6px 10px; }"));
    QObject::connect(button, &QPushButton::clicked, button, [onPressed = std::move(onPressed)] {
        runGuarded(QStringLiteral("按钮处理失败: "), onPressed);
    });
    return button;
}

// "选择并导入本地…" beside the library button; the pick from the library writes its first path.
QWidget *importRow(SpecificPropertyForm &form, const QString &importLabel, const QStringList &extensions,
                   MaterialLibraryType libraryType, std::function<Json(const QString &)> makePatch)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(outlinedButton(AppIconGlyph::folder, importLabel,
                                   [&form, extensions, makePatch] { form.importInto(extensions, makePatch); }),
                    1);
    auto *library = new QToolButton;
    library->setObjectName(QStringLiteral("libraryPick"));
    library->setIcon(appIcon(AppIconGlyph::photoLibrary));
    library->setToolTip(QStringLiteral("从素材库选择"));
    QObject::connect(library, &QToolButton::clicked, library, [&form, libraryType, makePatch, library] {
        runGuarded(QStringLiteral("素材选择失败: "), [&] {
            const std::optional<PropertyTarget> target = form.context().properties.captureComponent();
            const QStringList picked =
                MediaSourceDialogs::current().pickFromLibrary(library, {libraryType}, libraryType, false);
            if (!picked.isEmpty() && target)
                form.patch(makePatch(picked.first()), target);
        });
    });
    line->addWidget(library);
    return row;
}

Json jsonList(const QStringList &list)
{
    Json paths = Json::array();
    for (const QString &path : list)
        paths.push_back(path.toStdString());
    return paths;
}

QStringList listOf(const Json &json, const char *key)
{
    QStringList list;
    if (const auto found = json.find(key); found != json.end() && found->is_array()) {
        for (const Json &item : *found) {
            if (item.is_string())
                list << QString::fromStdString(item.get<std::string>());
        }
    }
    return list;
}

} // namespace

void SpecificPropertyForm::writeList(const char *key, const QStringList &list)
{
    patch(Json{{key, jsonList(list)}});
}

QWidget *SpecificPropertyForm::assetList(const QStringList &items, const char *key, const QString &title,
                                         const QString &itemLabel, const QString &emptyText,
                                         MaterialLibraryType libraryType, QList<MaterialLibraryType> allowed)
{
    return new PropertyAssetList(
        items, [this, key](const QStringList &list) { writeList(key, list); }, title, itemLabel, emptyText, libraryType,
        std::move(allowed));
}

QWidget *SpecificPropertyForm::volume(double current)
{
    return new PropertyVolumeSlider(current, [this](double value) { patch(Json{{"volume", value}}); });
}

QWidget *SpecificPropertyForm::sourceField(const QString &label, const QString &current, const QStringList &extensions,
                                           MaterialLibraryType libraryType)
{
    auto *field = new PropertyTextField(label, current, [this](const QString &typed) { patch(sourcePatch(typed)); });
    const auto local = [](const QString &path) { return Json{{"source", path.toStdString()}, {"sourceType", "local"}}; };
    return new PropertyGroup(QString(), {field, importRow(*this, QStringLiteral("选择并导入本地文件"), extensions,
                                                         libraryType, local)},
                             true);
}

QWidget *SpecificPropertyForm::multiImport(const QString &label, const QStringList &extensions, const QString &key)
{
    return outlinedButton(AppIconGlyph::addPhotoAlternate, label, [this, extensions, key] {
        if (!m_context.assets)
            return;
        const std::optional<PropertyTarget> target = m_context.properties.captureComponent();
        if (!target)
            return;
        PropertyController &properties = m_context.properties;
        EditorController &editor = m_context.editor;
        pickAndImportMultiple(
            *m_context.assets, extensions, &editor,
            [&properties, &editor, target, key](const QStringList &stored) {
                const ComponentPtr component = properties.componentAt(*target);
                if (stored.isEmpty() || !component)
                    return;
                // Appended to the list as it is now: what changed during the import stays.
                QStringList list = listOf(component->toJson(), key.toUtf8().constData());
                list << stored;
                if (properties.patchComponent(Json{{key.toStdString(), jsonList(list)}}, target))
                    editor.markChanged();
            },
            this);
    });
}

QList<QWidget *> SpecificPropertyForm::videoFields(const VideoComponent &video)
{
    const auto local = [](const QString &path) { return Json{{"source", path.toStdString()}, {"sourceType", "local"}}; };
    auto *source = new PropertyVideoPreview(
        video.source, [this, local] { importInto(kVideoExtensions, local); },
        [this](const QString &text) { patch(sourcePatch(text)); },
        [this] {
            const auto *current = dynamic_cast<const VideoComponent *>(m_component.get());
            if (!current || current->source.trimmed().isEmpty())
                return;
            try {
                previewVideoSource(this, current->source);
            } catch (...) {
                AppToast::showError(QStringLiteral("预览失败：") + describeCurrentException());
            }
        },
        MaterialLibraryType::video);
    return {source, toggle(*this, QStringLiteral("自动播放"), video.autoPlay, "autoPlay"),
            toggle(*this, QStringLiteral("循环播放"), video.loop, "loop"),
            toggle(*this, QStringLiteral("显示控制条"), video.showControls, "showControls"), volume(video.volume)};
}

QList<QWidget *> SpecificPropertyForm::audioFields(const AudioComponent &audio)
{
    return {sourceField(QStringLiteral("音频文件"), audio.source, {"mp3", "wav", "flac", "aac", "m4a", "ogg"},
                        MaterialLibraryType::music),
            volume(audio.volume),
            toggle(*this, QStringLiteral("自动播放"), audio.autoPlay, "autoPlay"),
            toggle(*this, QStringLiteral("循环播放"), audio.loop, "loop"),
            toggle(*this, QStringLiteral("默认折叠显示（仅音乐图标）"), audio.defaultCollapsed, "defaultCollapsed"),
            toggle(*this, QStringLiteral("显示控制条"), audio.showControls, "showControls")};
}

QList<QWidget *> SpecificPropertyForm::liveStreamFields(const LiveStreamComponent &stream)
{
    return {new PropertyTextField(QStringLiteral("视频流地址（RTSP/RTMP/HLS/HTTP）"), stream.source,
                                  [this](const QString &typed) { patch(Json{{"source", typed.trimmed().toStdString()}}); }),
            volume(stream.volume), toggle(*this, QStringLiteral("自动播放"), stream.autoPlay, "autoPlay"),
            toggle(*this, QStringLiteral("显示控制条"), stream.showControls, "showControls")};
}

QList<QWidget *> SpecificPropertyForm::pdfFields(const PdfComponent &pdf)
{
    return {sourceField(QStringLiteral("PDF 文件"), pdf.source, {"pdf"}, MaterialLibraryType::pdf),
            whole(*this, QStringLiteral("起始页"), double(pdf.startPage), "startPage", 1, 99999),
            toggle(*this, QStringLiteral("允许翻页"), pdf.allowSwipe, "allowSwipe"),
            toggle(*this, QStringLiteral("允许缩放"), pdf.allowZoom, "allowZoom"),
            hint(QStringLiteral("Word / PPT 暂不支持，请转换 PDF。"))};
}

QList<QWidget *> SpecificPropertyForm::extensionVideoFields(const ExtensionComponent &extension)
{
    const bool camera = extension.type() == ComponentType::camera;
    QString source;
    if (const auto found = extension.configuration().find("source");
        found != extension.configuration().end() && found->is_string())
        source = QString::fromStdString(found->get<std::string>()).trimmed();
    return {new PropertyTextField(camera ? QStringLiteral("视频源（留空自动检测本机摄像头）")
                                         : QStringLiteral("视频源（URL 或本地路径）"),
                                  source,
                                  [this](const QString &typed) {
                                      // The whole configuration is replaced by the source alone.
                                      patch(Json{{"configuration", Json{{"source", typed.trimmed().toStdString()}}}});
                                  }),
            hint(camera ? QStringLiteral("提示：留空会自动检测本机摄像头并依次尝试设备名/备选地址；也可手动填写 "
                                         "av://dshow:video=设备名 或 RTSP 视频流地址。")
                        : QStringLiteral("提示：HDMI 采集需硬件提供视频流（如 RTSP），未配置时显示占位。"))};
}

QList<QWidget *> SpecificPropertyForm::imageCarouselFields(const ImageCarouselComponent &carousel)
{
    return {assetList(carousel.images, "images", QStringLiteral("素材列表"), QStringLiteral("图片"),
                      QStringLiteral("暂无图片，点击下方按钮添加"), MaterialLibraryType::image, {MaterialLibraryType::image}),
            multiImport(QStringLiteral("添加图片"), {"jpg", "jpeg", "png", "webp", "gif"}, QStringLiteral("images")),
            number(*this, QStringLiteral("间隔秒数"), carousel.intervalSeconds, "intervalSeconds"),
            choice(*this, QStringLiteral("动画"), carousel.transition, kTransitionLabels, "transition"),
            choice(*this, QStringLiteral("指示器"), carousel.indicatorStyle, kIndicatorLabels, "indicatorStyle")};
}

QList<QWidget *> SpecificPropertyForm::videoCarouselFields(const VideoCarouselComponent &carousel)
{
    return {assetList(carousel.videos, "videos", QStringLiteral("视频列表"), QStringLiteral("视频"),
                      QStringLiteral("暂无视频，点击下方按钮添加"), MaterialLibraryType::video, {MaterialLibraryType::video}),
            toggle(*this, QStringLiteral("自动播放"), carousel.autoPlay, "autoPlay"),
            toggle(*this, QStringLiteral("循环"), carousel.loop, "loop"),
            number(*this, QStringLiteral("间隔秒数"), carousel.intervalSeconds, "intervalSeconds"),
            volume(carousel.volume)};
}

QList<QWidget *> SpecificPropertyForm::mixedCarouselFields(const MixedCarouselComponent &carousel)
{
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(multiImport(QStringLiteral("添加图片"), {"jpg", "jpeg", "png", "webp", "gif", "bmp"},
                               QStringLiteral("sources")),
                   1);
    row->addWidget(multiImport(QStringLiteral("添加视频"), kVideoExtensions, QStringLiteral("sources")), 1);
    return {assetList(carousel.sources, "sources", QStringLiteral("素材列表"), QStringLiteral("素材"),
                      QStringLiteral("暂无素材，点击下方按钮添加"), MaterialLibraryType::image,
                      {MaterialLibraryType::image, MaterialLibraryType::video}),
            buttons, number(*this, QStringLiteral("间隔秒数"), carousel.intervalSeconds, "intervalSeconds"),
            choice(*this, QStringLiteral("缩放模式"), carousel.fit, kFitLabels, "fit"),
            choice(*this, QStringLiteral("指示器"), carousel.indicatorStyle, kIndicatorLabels, "indicatorStyle")};
}

QList<QWidget *> SpecificPropertyForm::photoWallFields(const PhotoWallComponent &wall)
{
    return {choice(*this, QStringLiteral("效果模式"), wall.effect, kPhotoWallEffectLabels, "effect"),
            whole(*this, QStringLiteral("翻页间隔（秒，0 为不自动）"), wall.intervalSeconds, "intervalSeconds", 0, 3600),
            assetList(wall.images, "images", QStringLiteral("素材列表"), QStringLiteral("照片"),
                      QStringLiteral("暂无照片，点击下方按钮添加"), MaterialLibraryType::image, {MaterialLibraryType::image}),
            multiImport(QStringLiteral("添加照片"), {"jpg", "jpeg", "png", "webp", "gif", "bmp"}, QStringLiteral("images")),
            toggle(*this, QStringLiteral("动态效果"), wall.animated, "animated"),
            toggle(*this, QStringLiteral("横向滚动"), wall.horizontal, "horizontal"),
            number(*this, QStringLiteral("滚动速度（像素/秒，0 为不滚动）"), wall.scrollSpeed, "scrollSpeed", 0, 300),
            whole(*this, QStringLiteral("列数"), wall.columns, "columns", 1, 8),
            number(*this, QStringLiteral("间距"), wall.spacing, "spacing"),
            choice(*this, QStringLiteral("缩放模式"), wall.fit, kFitLabels, "fit")};
}

QList<QWidget *> SpecificPropertyForm::pageFlipFields(const PageFlipComponent &book)
{
    return {assetList(book.pages, "pages", QStringLiteral("素材列表"), QStringLiteral("页面"),
                      QStringLiteral("暂无页面，点击下方按钮添加"), MaterialLibraryType::image,
                      {MaterialLibraryType::image, MaterialLibraryType::pdf}),
            multiImport(QStringLiteral("添加页面"), {"jpg", "jpeg", "png", "webp", "gif", "bmp", "pdf"},
                        QStringLiteral("pages")),
            toggle(*this, QStringLiteral("双页模式"), book.doublePage, "doublePage"),
            choice(*this, QStringLiteral("缩放模式"), book.fit, kFitLabels, "fit"),
            hint(QStringLiteral("提示：页面支持多张图片和 PDF 文档，PDF 会自动展开为多页滑动浏览；双页模式像翻开的书一样左右并排展示。"))};
}

QList<QWidget *> SpecificPropertyForm::videoWallFields(const VideoWallComponent &wall)
{
    return {new PropertyMediaSourceList(wall.videos, [this](const QStringList &list) { writeList("videos", list); }),
            multiImport(QStringLiteral("添加视频"), {"mp4", "mkv", "mov", "webm", "avi", "flv"}, QStringLiteral("videos")),
            whole(*this, QStringLiteral("列数"), wall.columns, "columns", 1, 8),
            number(*this, QStringLiteral("间距"), wall.spacing, "spacing", 0, 32),
            choice(*this, QStringLiteral("缩放模式"), wall.fit, kFitLabels, "fit"),
            toggle(*this, QStringLiteral("静音播放"), wall.muted, "muted"),
            toggle(*this, QStringLiteral("循环播放"), wall.loop, "loop"),
            toggle(*this, QStringLiteral("显示视频编号"), wall.showLabels, "showLabels"),
            color(*this, QStringLiteral("背景颜色"), wall.backgroundColor, "backgroundColor")};
}

} // namespace orv
