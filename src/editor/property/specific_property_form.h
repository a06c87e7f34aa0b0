#pragma once

#include "controllers/property_controller.h"
#include "models/base_component.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QLabel;

namespace orv {

struct AudioComponent;
struct ImageCarouselComponent;
struct LiveStreamComponent;
struct MixedCarouselComponent;
struct PageFlipComponent;
struct PdfComponent;
struct PhotoWallComponent;
struct SignatureComponent;
struct SurveyComponent;
struct VideoCarouselComponent;
struct VideoComponent;
struct VideoWallComponent;
class ExtensionComponent;
class AssetRepository;
class EditorController;
class PropertyGroup;

// What the property forms write through; everything lives as long as the editor route.
struct PropertyFormContext
{
    PropertyController &properties;
    EditorController &editor;
    // Null: the forms cannot import files.
    AssetRepository *assets = nullptr;
};

// Asks for one local file with one of the extensions and imports it into the asset store,
// without blocking: `done` gets the stored path, or none when the dialog was cancelled or
// the import failed (a toast "资源导入失败：" and the error tells which). `done` does not run
// once `context` is gone.
void pickAndImport(AssetRepository &assets, const QStringList &extensions, QObject *context,
                   std::function<void(const std::optional<QString> &)> done, QWidget *dialogParent = nullptr);
// The same for several files, imported one after the other in the order picked; `done`
// gets the stored paths of those that imported (a toast for each that failed).
void pickAndImportMultiple(AssetRepository &assets, const QStringList &extensions, QObject *context,
                           std::function<void(const QStringList &)> done, QWidget *dialogParent = nullptr);

// The "组件属性" group: the fields of the selected component's type, as the builder of its
// type makes them. Extension types without a builder show "此扩展组件尚无可编辑属性".
// Rebuilt from the stored component after every change (`setComponent`), keeping the
// controls that can take the new values, so a focused field keeps what is being typed.
class SpecificPropertyForm : public QWidget
{
    Q_OBJECT
public:
    // Makes the controls of one component type, in display order.
    using Builder = std::function<QList<QWidget *>(const BaseComponent &, SpecificPropertyForm &)>;
    static inline const QString kNoPropertiesText = QStringLiteral("此扩展组件尚无可编辑属性");

    SpecificPropertyForm(PropertyFormContext context, ComponentPtr component, QWidget *parent = nullptr);

    // The builder of the component's type, if it has one.
    static std::optional<Builder> builderFor(const BaseComponent &component);

    const ComponentPtr &component() const { return m_component; }
    void setComponent(ComponentPtr component);
    PropertyGroup *group() const { return m_group; }
    // Null unless the component's type has no fields.
    QLabel *emptyNotice() const { return m_notice; }

    // The write helpers of the builders: a true write is marked changed. Without a target
    // they write to the selected component.
    bool patch(const Json &patch, const std::optional<PropertyTarget> &target = {});
    bool nested(const QString &key, const Json &patch, const std::optional<PropertyTarget> &target = {});
    // Picks and imports a file, then writes the patch made from its stored path to the
    // component selected now, even when the selection has moved on meanwhile; nothing is
    // written when that component is gone or has another type.
    void importInto(const QStringList &extensions, std::function<Json(const QString &)> makePatch);
    PropertyFormContext &context() { return m_context; }

    // Media sources and lists.
    QList<QWidget *> videoFields(const VideoComponent &video);
    QList<QWidget *> audioFields(const AudioComponent &audio);
    QList<QWidget *> liveStreamFields(const LiveStreamComponent &stream);
    QList<QWidget *> pdfFields(const PdfComponent &pdf);
    // Camera and hdmi only.
    QList<QWidget *> extensionVideoFields(const ExtensionComponent &extension);
    QList<QWidget *> imageCarouselFields(const ImageCarouselComponent &carousel);
    QList<QWidget *> videoCarouselFields(const VideoCarouselComponent &carousel);
    QList<QWidget *> mixedCarouselFields(const MixedCarouselComponent &carousel);
    QList<QWidget *> photoWallFields(const PhotoWallComponent &wall);
    QList<QWidget *> pageFlipFields(const PageFlipComponent &book);
    QList<QWidget *> videoWallFields(const VideoWallComponent &wall);
    // A text field for a path or address (`source` with its `sourceType`), with local
    // import and library pick.
    QWidget *sourceField(const QString &label, const QString &current, const QStringList &extensions,
                         MaterialLibraryType libraryType);
    // Writes `volume` in steps of 0.05 while the slider moves.
    QWidget *volume(double current);
    // Imports several files and appends their stored paths to the list under `key` of the
    // component it started on, as that list is when the import ends.
    QWidget *multiImport(const QString &label, const QStringList &extensions, const QString &key);

    // A strip of the list under `key` with its library picks and list dialog.
    QWidget *assetList(const QStringList &items, const char *key, const QString &title, const QString &itemLabel,
                       const QString &emptyText, MaterialLibraryType libraryType, QList<MaterialLibraryType> allowed);
    // Writes the whole list under `key`.
    void writeList(const char *key, const QStringList &list);

    // Surveys and signature pads.
    QList<QWidget *> surveyFields(const SurveyComponent &survey);
    QList<QWidget *> signatureFields(const SignatureComponent &signature);
    void showSurveyQuestionList(const SurveyComponent &survey);

private:
    static const std::map<ComponentType, Builder> &builders();
    QList<QWidget *> build(const BaseComponent &component);

    PropertyFormContext m_context;
    ComponentPtr m_component;
    PropertyGroup *m_group = nullptr;
    QLabel *m_notice = nullptr;
};

} // namespace orv
