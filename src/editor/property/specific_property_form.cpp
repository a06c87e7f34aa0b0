#include "editor/property/specific_property_form.h"

#include "controllers/editor_controller.h"
#include "core/debug_print.h"
#include "core/repositories/asset_repository.h"
#include "models/components/audio_component.h"
#include "models/components/extension_component.h"
#include "models/components/image_carousel_component.h"
#include "models/components/live_stream_component.h"
#include "models/components/mixed_carousel_component.h"
#include "models/components/page_flip_component.h"
#include "models/components/pdf_component.h"
#include "models/components/photo_wall_component.h"
#include "models/components/signature_component.h"
#include "models/components/survey_component.h"
#include "models/components/video_carousel_component.h"
#include "models/components/video_component.h"
#include "models/components/video_wall_component.h"
#include "models/errors/app_exception.h"
#include "widgets/common/app_toast.h"
#include "widgets/property/property_controls.h"
#include "widgets/property/property_pickers.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace orv {

namespace {

// Calls `done` with the stored path of the import, or none after a toast naming the failure.
void whenImported(const QFuture<AssetImportResult> &future, QObject *context,
                  std::function<void(const std::optional<QString> &)> done)
{
    auto *watcher = new QFutureWatcher<AssetImportResult>(context);
    QObject::connect(watcher, &QFutureWatcher<AssetImportResult>::finished, context,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         std::optional<QString> path;
                         try {
                             path = watcher->future().result().relativePath;
                         } catch (...) {
                             AppToast::show(QStringLiteral("资源导入失败：") + describeCurrentException());
                         }
                         runGuarded(QStringLiteral("资源导入处理失败: "), [&] { done(path); });
                     });
    watcher->setFuture(future);
}

QFuture<AssetImportResult> startImport(AssetRepository &assets, const QString &path)
{
    try {
        return assets.importLocalFile(path);
    } catch (...) {
        // A failure before the worker started still reaches the caller through the future.
        QFutureInterface<AssetImportResult> failed;
        failed.reportStarted();
        failed.reportException(QUnhandledException(std::current_exception()));
        failed.reportFinished();
        return failed.future();
    }
}

// Imports paths[index..] one after the other, collecting the stored paths.
void importFrom(AssetRepository &assets, std::shared_ptr<const QStringList> paths, int index,
                std::shared_ptr<QStringList> stored, QPointer<QObject> context,
                std::function<void(const QStringList &)> done)
{
    if (!context)
        return;
    if (index >= paths->size()) {
        runGuarded(QStringLiteral("资源导入处理失败: "), [&] { done(*stored); });
        return;
    }
    whenImported(startImport(assets, paths->at(index)), context,
                 [&assets, paths, index, stored, context, done](const std::optional<QString> &path) {
                     if (path)
                         *stored << *path;
                     importFrom(assets, paths, index + 1, stored, context, done);
                 });
}

} // namespace

void pickAndImport(AssetRepository &assets, const QStringList &extensions, QObject *context,
                   std::function<void(const std::optional<QString> &)> done, QWidget *dialogParent)
{
    QPointer<QObject> guard(context);
    const QStringList picked = PropertyPickers::current().pickFiles(dialogParent, extensions, false);
    if (!guard)
        return;
    if (picked.isEmpty() || picked.first().isEmpty()) {
        runGuarded(QStringLiteral("资源导入处理失败: "), [&] { done(std::nullopt); });
        return;
    }
    whenImported(startImport(assets, picked.first()), context, std::move(done));
}

void pickAndImportMultiple(AssetRepository &assets, const QStringList &extensions, QObject *context,
                           std::function<void(const QStringList &)> done, QWidget *dialogParent)
{
    QPointer<QObject> guard(context);
    const QStringList picked = PropertyPickers::current().pickFiles(dialogParent, extensions, true);
    if (!guard)
        return;
    importFrom(assets, std::make_shared<const QStringList>(picked), 0, std::make_shared<QStringList>(), guard,
               std::move(done));
}

// ---- Form ----

const std::map<ComponentType, SpecificPropertyForm::Builder> &SpecificPropertyForm::builders()
{
    // The fields of each component type; camera and hdmi share the extension video fields.
    static const std::map<ComponentType, Builder> table = [] {
        std::map<ComponentType, Builder> made;
        // A builder of the model class M, called with the component as M.
        const auto add = [&made]<class M>(ComponentType type,
                                          QList<QWidget *> (SpecificPropertyForm::*fields)(const M &)) {
            made[type] = [fields](const BaseComponent &component, SpecificPropertyForm &form) {
                const auto *model = dynamic_cast<const M *>(&component);
                return model ? (form.*fields)(*model) : QList<QWidget *>{};
            };
        };
        add(ComponentType::video, &SpecificPropertyForm::videoFields);
        add(ComponentType::audio, &SpecificPropertyForm::audioFields);
        add(ComponentType::liveStream, &SpecificPropertyForm::liveStreamFields);
        add(ComponentType::pdf, &SpecificPropertyForm::pdfFields);
        add(ComponentType::camera, &SpecificPropertyForm::extensionVideoFields);
        add(ComponentType::hdmi, &SpecificPropertyForm::extensionVideoFields);
        add(ComponentType::imageCarousel, &SpecificPropertyForm::imageCarouselFields);
        add(ComponentType::videoCarousel, &SpecificPropertyForm::videoCarouselFields);
        add(ComponentType::mixedCarousel, &SpecificPropertyForm::mixedCarouselFields);
        add(ComponentType::photoWall, &SpecificPropertyForm::photoWallFields);
        add(ComponentType::pageFlip, &SpecificPropertyForm::pageFlipFields);
        add(ComponentType::videoWall, &SpecificPropertyForm::videoWallFields);
        add(ComponentType::survey, &SpecificPropertyForm::surveyFields);
        add(ComponentType::signature, &SpecificPropertyForm::signatureFields);
        return made;
    }();
    return table;
}

std::optional<SpecificPropertyForm::Builder> SpecificPropertyForm::builderFor(const BaseComponent &component)
{
    const auto found = builders().find(component.type());
    if (found == builders().end())
        return std::nullopt;
    return found->second;
}

SpecificPropertyForm::SpecificPropertyForm(PropertyFormContext context, ComponentPtr component, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("specificPropertyForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setComponent(std::move(component));
}

QList<QWidget *> SpecificPropertyForm::build(const BaseComponent &component)
{
    if (const std::optional<Builder> builder = builderFor(component))
        return (*builder)(component, *this);
    if (!dynamic_cast<const ExtensionComponent *>(&component))
        return {};
    auto *notice = new QLabel(kNoPropertiesText);
    notice->setObjectName(QStringLiteral("noPropertiesNotice"));
    notice->setWordWrap(true);
    notice->setForegroundRole(QPalette::PlaceholderText);
    notice->setContentsMargins(4, 8, 4, 8);
    return {notice};
}

void SpecificPropertyForm::setComponent(ComponentPtr component)
{
    const bool sameKind = m_component && component && m_component->id == component->id &&
                          m_component->type() == component->type();
    m_component = std::move(component);
    QList<QWidget *> controls;
    if (m_component) {
        runGuarded(QStringLiteral("属性表单构建失败: "), [&] { controls = build(*m_component); });
    }
    auto *fresh = new PropertyGroup(QStringLiteral("组件属性"), controls, true);
    if (sameKind && m_group && m_group->adoptFrom(*fresh)) {
        delete fresh;
    } else {
        delete m_group;
        m_group = fresh;
        m_group->setParent(this);
        layout()->addWidget(m_group);
        m_group->show();
    }
    m_notice = nullptr;
    for (QWidget *child : m_group->children()) {
        if (auto *label = qobject_cast<QLabel *>(child); label && label->text() == kNoPropertiesText)
            m_notice = label;
    }
}

bool SpecificPropertyForm::patch(const Json &patch, const std::optional<PropertyTarget> &target)
{
    if (!m_context.properties.patchComponent(patch, target))
        return false;
    m_context.editor.markChanged();
    return true;
}

bool SpecificPropertyForm::nested(const QString &key, const Json &patch, const std::optional<PropertyTarget> &target)
{
    if (!m_context.properties.patchNested(key, patch, target))
        return false;
    m_context.editor.markChanged();
    return true;
}

void SpecificPropertyForm::importInto(const QStringList &extensions, std::function<Json(const QString &)> makePatch)
{
    if (!m_context.assets)
        return;
    const std::optional<PropertyTarget> target = m_context.properties.captureComponent();
    if (!target)
        return;
    // The form is rebuilt or removed while the import runs; the write outlives it, bound
    // to the editor's lifetime instead.
    PropertyController &properties = m_context.properties;
    EditorController &editor = m_context.editor;
    pickAndImport(
        *m_context.assets, extensions, &editor,
        [&properties, &editor, target, makePatch = std::move(makePatch)](const std::optional<QString> &path) {
            if (!path)
                return;
            if (properties.patchComponent(makePatch(*path), target))
                editor.markChanged();
        },
        this);
}

} // namespace orv
