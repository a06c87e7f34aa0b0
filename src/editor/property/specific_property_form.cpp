/*
 * Builds and refreshes the component-specific property form, and imports picked files as assets
 * for it. Each component type maps to a field table. The form builds one control per field; on
 * later snapshots of the same component it refreshes them in place through `RefreshedControl`, and
 * rebuilds only when that fails. Control callbacks write through `write`, `patch` and `nested`,
 * which update the component through the property controller and mark the editor changed on
 * success. The import helpers chain a file dialog, an asynchronous import and a callback, guarded
 * against the context object being destroyed along the way.
 */
#include "editor/property/specific_property_form.h"

#include "controllers/editor_controller.h"
#include "core/debug_print.h"
#include "core/material_library/material_library_type.h"
#include "core/repositories/asset_repository.h"
#include "models/components/extension_component.h"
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
    // The watcher is parented to the context, so it dies with it. Using the context for the
    // connection also drops the callback if the context goes first.
    auto *watcher = new QFutureWatcher<AssetImportResult>(context);
    QObject::connect(watcher, &QFutureWatcher<AssetImportResult>::finished, context,
                     [watcher, done = std::move(done)] {
                         // deleteLater is used because the watcher is still emitting finished when
                         // this runs.
                         watcher->deleteLater();
                         std::optional<QString> path;
                         try {
                             // result() rethrows an exception the import reported. The toast then
                             // names it, and path stays empty.
                             path = watcher->future().result().relativePath;
                         } catch (...) {
                             AppToast::show(QStringLiteral("资源导入失败：") + describeCurrentException());
                         }
                         // done runs on success and failure alike, and runGuarded catches a throw
                         // from it.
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
        // The interface is started, given the exception and finished. The returned future is
        // therefore already complete, and its result() rethrows the wrapped exception.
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
    // A destroyed context ends the chain without calling done.
    if (!context)
        return;
    // Past the last path, done gets only the paths that imported, in pick order. With three picks
    // where the second fails, done receives the stored paths of the first and third. An empty pick
    // calls done at once with an empty list.
    if (index >= paths->size()) {
        runGuarded(QStringLiteral("资源导入处理失败: "), [&] { done(*stored); });
        return;
    }
    // The next import starts only from the previous import's callback, so imports run one at a
    // time. The shared pointers keep the path list and the results alive across callbacks.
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
    // The context may be destroyed while the file dialog is open; if it was, nothing is called.
    if (!guard)
        return;
    // A cancelled dialog still reports back, with no path. Only the first picked file is imported.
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
    // The guard doubles as the chain's context, and it is checked again before every import.
    importFrom(assets, std::make_shared<const QStringList>(picked), 0, std::make_shared<QStringList>(), guard,
               std::move(done));
}

// ---- Form ----

const QStringList &imageFileExtensions()
{
    return materialTypeExtensions(MaterialLibraryType::image);
}

const std::map<ComponentType, PropertyFieldTable> &SpecificPropertyForm::fieldTables()
{
    // The fields of each component type, made once.
    static const std::map<ComponentType, PropertyFieldTable> tables{
        {ComponentType::text, textFields()},
        {ComponentType::artText, artTextFields()},
        {ComponentType::image, imageFields()},
        {ComponentType::button, buttonFields()},
        {ComponentType::time, timeFields()},
        {ComponentType::marquee, marqueeFields()},
        {ComponentType::countdown, countdownFields()},
        {ComponentType::countUp, countUpFields()},
        {ComponentType::qrCode, qrCodeFields()},
        {ComponentType::gauge, gaugeFields()},
        {ComponentType::tableList, tableListFields()},
        {ComponentType::webView, webFields()},
        {ComponentType::timeline, timelineFields()},
        {ComponentType::calendar, calendarFields()},
        {ComponentType::meetingSchedule, meetingScheduleFields()},
        {ComponentType::dutySchedule, dutyScheduleFields()},
        {ComponentType::video, videoFields()},
        {ComponentType::audio, audioFields()},
        {ComponentType::liveStream, liveStreamFields()},
        {ComponentType::pdf, pdfFields()},
        {ComponentType::camera, extensionVideoFields(ComponentType::camera)},
        {ComponentType::hdmi, extensionVideoFields(ComponentType::hdmi)},
        {ComponentType::imageCarousel, imageCarouselFields()},
        {ComponentType::videoCarousel, videoCarouselFields()},
        {ComponentType::mixedCarousel, mixedCarouselFields()},
        {ComponentType::photoWall, photoWallFields()},
        {ComponentType::pageFlip, pageFlipFields()},
        {ComponentType::videoWall, videoWallFields()},
        {ComponentType::survey, surveyFields()},
        {ComponentType::signature, signatureFields()},
        {ComponentType::chart, chartFields()},
        {ComponentType::hotspotMap, hotspotMapFields()},
        {ComponentType::imageTextDetail, detailPopupFields()},
    };
    return tables;
}

const PropertyFieldTable *SpecificPropertyForm::fieldsFor(const BaseComponent &component)
{
    // Null for any component type without an entry in the map.
    const auto found = fieldTables().find(component.type());
    return found == fieldTables().end() ? nullptr : &found->second;
}

SpecificPropertyForm::SpecificPropertyForm(PropertyFormContext context, ComponentPtr component, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("specificPropertyForm"));
    auto *column = new QVBoxLayout(this);
    // The layout must exist before setComponent, because build adds the group to layout().
    column->setContentsMargins(0, 0, 0, 0);
    setComponent(std::move(component));
}

void SpecificPropertyForm::setComponent(ComponentPtr component)
{
    // The same id and type mean the same field table applies, so the existing controls can be
    // reused.
    const bool sameKind = m_component && component && m_component->id == component->id &&
                          m_component->type() == component->type();
    m_component = std::move(component);
    // The count covers the widgets made by this call only.
    m_lastMade = 0;
    // A type without a table shows nothing that depends on the values.
    bool refreshed = sameKind && !m_table;
    // refreshed stays false if refresh throws (runGuarded catches it) or if a control cannot
    // adopt, and the code falls through to a full build.
    if (sameKind && m_table) {
        runGuarded(QStringLiteral("属性表单刷新失败: "), [&] { refreshed = refresh(); });
    }
    if (!refreshed)
        build();
}

void SpecificPropertyForm::build()
{
    // Reset first, so that a throw inside the guarded block leaves no table and an empty group
    // instead of stale slots.
    m_table = nullptr;
    m_controls.clear();
    QList<QWidget *> controls;
    if (m_component) {
        runGuarded(QStringLiteral("属性表单构建失败: "), [&] {
            m_table = fieldsFor(*m_component);
            if (m_table) {
                // One empty slot per field. refresh then makes every control, since a slot's first
                // show returns true.
                m_controls.resize(m_table->size());
                refresh();
                for (const RefreshedControl &slot : m_controls) {
                    if (slot.control)
                        controls << slot.control;
                }
            } else if (dynamic_cast<const ExtensionComponent *>(m_component.get())) {
                // A type without a table that is an ExtensionComponent gets this notice; any other
                // such type gets an empty group.
                auto *notice = new QLabel(kNoPropertiesText);
                notice->setObjectName(QStringLiteral("noPropertiesNotice"));
                notice->setWordWrap(true);
                notice->setForegroundRole(QPalette::PlaceholderText);
                notice->setContentsMargins(4, 8, 4, 8);
                controls << notice;
            }
        });
    }
    // The previous group is deleted before its replacement is added to the layout.
    delete m_group;
    m_group = new PropertyGroup(QStringLiteral("组件属性"), controls, true, this);
    layout()->addWidget(m_group);
    m_group->show();
    // Set only when the notice label is the sole control and there is no table.
    m_notice = controls.size() == 1 && !m_table ? qobject_cast<QLabel *>(controls.first()) : nullptr;
}

bool SpecificPropertyForm::refresh()
{
    // Serialised once per refresh and shared by every field's value lookup and `shown` test.
    const Json json = m_component->toJson();
    for (int i = 0; i < m_table->size(); ++i) {
        const PropertyField &field = m_table->at(i);
        RefreshedControl &slot = m_controls[i];
        const auto make = [&](const Json &value) { return field.make(value, *this); };
        // Stops at the first control that cannot adopt. The caller then rebuilds, so later slots
        // are left untouched.
        if (!slot.show(field.valueIn(json), make, m_lastMade))
            return false;
        // Visibility is set on every refresh, so a field hidden by one value reappears once its
        // condition turns true.
        if (field.shown)
            slot.control->setVisible(field.shown(json));
    }
    return true;
}

bool SpecificPropertyForm::patch(const Json &patch, const std::optional<PropertyTarget> &target)
{
    // markChanged runs only when the controller accepted the patch.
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

bool SpecificPropertyForm::write(const QString &key, const Json &value)
{
    if (!m_component)
        return false;
    // The component shown: a field that commits while the selection moves on (focus lost to
    // the canvas) still writes where it was typed.
    const PropertyTarget target{m_component->pageId, m_component->id, m_component->type()};
    // Splits at the first dot only. "border.enabled" patches key "enabled" inside "border", while
    // "a.b.c" sends "b.c" as the inner key of "a".
    const qsizetype dot = key.indexOf(u'.');
    if (dot < 0)
        return patch(Json{{key.toStdString(), value}}, target);
    return nested(key.left(dot), Json{{key.mid(dot + 1).toStdString(), value}}, target);
}

void SpecificPropertyForm::importInto(const QStringList &extensions, std::function<Json(const QString &)> makePatch)
{
    // Without an asset repository, the pick does nothing.
    if (!m_context.assets)
        return;
    // The target is taken before the dialog opens, so the file goes to the component selected at
    // the start even if the selection moves.
    const std::optional<PropertyTarget> target = m_context.properties.captureComponent();
    if (!target)
        return;
    // The form is rebuilt or removed while the import runs; the write outlives it, bound
    // to the editor's lifetime instead.
    PropertyController &properties = m_context.properties;
    EditorController &editor = m_context.editor;
    // The editor is the watcher's context, and this form only parents the dialog.
    pickAndImport(
        *m_context.assets, extensions, &editor,
        [&properties, &editor, target, makePatch = std::move(makePatch)](const std::optional<QString> &path) {
            // A cancelled or failed import writes nothing.
            if (!path)
                return;
            if (properties.patchComponent(makePatch(*path), target))
                editor.markChanged();
        },
        this);
}

} // namespace orv
