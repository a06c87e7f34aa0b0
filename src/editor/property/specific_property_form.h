#pragma once

#include "controllers/property_controller.h"
#include "editor/property/property_fields.h"
#include "models/base_component.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QLabel;

namespace orv {

class AssetRepository;
class EditorController;
class PropertyGroup;
struct CalendarEvent;
struct DetailBlock;
struct DutyShift;
struct MeetingItem;
struct TimelineEntry;

// What the property forms write through; everything lives as long as the editor route.
struct PropertyFormContext
{
    PropertyController &properties;
    EditorController &editor;
    // Null: the forms cannot import files.
    AssetRepository *assets = nullptr;
};

// The picture files an image field imports: jpg, jpeg, png, webp, gif and bmp.
const QStringList &imageFileExtensions();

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

// The "组件属性" group: the fields of the selected component's type, as the field table of
// its type declares them (see property_fields.h). Extension types without a table show
// "此扩展组件尚无可编辑属性". Built when the component id, type or table changes; after
// any other change only the controls whose stored value changed are refreshed, in place.
class SpecificPropertyForm : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kNoPropertiesText = QStringLiteral("此扩展组件尚无可编辑属性");

    SpecificPropertyForm(PropertyFormContext context, ComponentPtr component, QWidget *parent = nullptr);

    // The field table of the component's type; null when it has none.
    static const PropertyFieldTable *fieldsFor(const BaseComponent &component);

    // The tables of the types.
    static PropertyFieldTable textFields();
    static PropertyFieldTable artTextFields();
    static PropertyFieldTable imageFields();
    static PropertyFieldTable buttonFields();
    static PropertyFieldTable timeFields();
    static PropertyFieldTable marqueeFields();
    static PropertyFieldTable countdownFields();
    static PropertyFieldTable countUpFields();
    static PropertyFieldTable qrCodeFields();
    static PropertyFieldTable gaugeFields();
    static PropertyFieldTable tableListFields();
    static PropertyFieldTable webFields();
    static PropertyFieldTable timelineFields();
    static PropertyFieldTable calendarFields();
    static PropertyFieldTable meetingScheduleFields();
    static PropertyFieldTable dutyScheduleFields();
    // The clock's formats, each shown by a sample of 11 August 2026, 10:30:45.
    static const PropertyDropdown::Options &timeFormatItems();
    // Comma-separated cells: trimmed, empty ones dropped; no quoting.
    static QStringList csv(const QString &text);
    // One row per line (CRLF or LF), lines without a cell dropped.
    static std::vector<QStringList> csvRows(const QString &text);

    const ComponentPtr &component() const { return m_component; }
    void setComponent(ComponentPtr component);
    PropertyGroup *group() const { return m_group; }
    // Null unless the component's type has no fields.
    QLabel *emptyNotice() const { return m_notice; }
    // How many controls were made anew by the last `setComponent` (built or refreshed).
    int lastMadeCount() const { return m_lastMade; }

    // The write helpers of the fields: a true write is marked changed. Without a target
    // they write to the selected component.
    bool patch(const Json &patch, const std::optional<PropertyTarget> &target = {});
    bool nested(const QString &key, const Json &patch, const std::optional<PropertyTarget> &target = {});
    // Writes one value under a field key: "a" through `patch`, "a.b" through `nested`.
    bool write(const QString &key, const Json &value);
    // Picks and imports a file, then writes the patch made from its stored path to the
    // component selected now, even when the selection has moved on meanwhile; nothing is
    // written when that component is gone or has another type.
    void importInto(const QStringList &extensions, std::function<Json(const QString &)> makePatch);
    // Picks and imports a button's background image into "imageSource".
    void pickButtonImage();
    PropertyFormContext &context() { return m_context; }

    // The list operations: each change of a list writes the whole list under its key in one
    // patch. Add and edit open the item dialog and write nothing when it is cancelled; a
    // move outside the list writes nothing.
    void addTimelineEntry(const QList<TimelineEntry> &items);
    void editTimelineEntry(const QList<TimelineEntry> &items, int position);
    void deleteTimelineEntry(const QList<TimelineEntry> &items, int position);
    void moveTimelineEntry(const QList<TimelineEntry> &items, int position, int step);
    // A drop of the row at `oldPosition` at the drop position `newPosition` (counted before
    // the row was lifted out).
    void reorderTimelineEntry(const QList<TimelineEntry> &items, int oldPosition, int newPosition);
    void addCalendarEvent(const QList<CalendarEvent> &items);
    void editCalendarEvent(const QList<CalendarEvent> &items, int position);
    void deleteCalendarEvent(const QList<CalendarEvent> &items, int position);
    void moveCalendarEvent(const QList<CalendarEvent> &items, int position, int step);
    void addMeetingItem(const QList<MeetingItem> &items);
    void editMeetingItem(const QList<MeetingItem> &items, int position);
    void deleteMeetingItem(const QList<MeetingItem> &items, int position);
    void moveMeetingItem(const QList<MeetingItem> &items, int position, int step);
    void addDutyShift(const QList<DutyShift> &items);
    void editDutyShift(const QList<DutyShift> &items, int position);
    void deleteDutyShift(const QList<DutyShift> &items, int position);
    void moveDutyShift(const QList<DutyShift> &items, int position, int step);
    // The one move of the event, meeting and shift lists, on the items' JSON array.
    void moveEntry(const Json &items, int position, int step, const QString &key);
    // The first `maxLength` UTF-16 code units and "…" when the text is longer, else the text.
    static QString ellipsis(const QString &text, int maxLength);
    // Media sources and lists.
    static PropertyFieldTable videoFields();
    static PropertyFieldTable audioFields();
    static PropertyFieldTable liveStreamFields();
    static PropertyFieldTable pdfFields();
    // Camera and hdmi only.
    static PropertyFieldTable extensionVideoFields(ComponentType type);
    static PropertyFieldTable imageCarouselFields();
    static PropertyFieldTable videoCarouselFields();
    static PropertyFieldTable mixedCarouselFields();
    static PropertyFieldTable photoWallFields();
    static PropertyFieldTable pageFlipFields();
    static PropertyFieldTable videoWallFields();
    // A text field for a path or address (`source` with its `sourceType`), with local
    // import and library pick.
    static PropertyField sourceField(const QString &label, const QStringList &extensions,
                                     MaterialLibraryType libraryType);
    // Writes `volume` in steps of 0.05 while the slider moves.
    static PropertyField volume();
    // The four fits "拉伸", "适应", "覆盖", "原始" under `key`.
    static PropertyField fitField(const QString &label = QStringLiteral("缩放模式"),
                                  const QString &key = QStringLiteral("fit"));
    // Imports several files and appends their stored paths to the list under `key` of the
    // component it started on, as that list is when the import ends.
    static QWidget *multiImport(SpecificPropertyForm &form, const QString &label, const QStringList &extensions,
                                const QString &key);

    // Surveys and signature pads.
    static PropertyFieldTable surveyFields();
    static PropertyFieldTable signatureFields();
    // Opens the question list of the survey shown; every change is written to it at once.
    void showSurveyQuestionList();

    // Charts: the data dialog writes `labels` and `values` together.
    static PropertyFieldTable chartFields();
    void editChartData();
    // Hotspot maps: the editor writes the whole `hotspots` list.
    static PropertyFieldTable hotspotMapFields();
    void editHotspots();
    // Image-text details and their block list.
    static PropertyFieldTable detailPopupFields();
    void addDetailBlock(const QList<DetailBlock> &blocks);
    void editDetailBlock(const QList<DetailBlock> &blocks, int index);
    // Inserts an equal block right after the one copied.
    void copyDetailBlock(const QList<DetailBlock> &blocks, int index);
    void deleteDetailBlock(const QList<DetailBlock> &blocks, int index);
    // `newIndex` is the drop position counted before the block was lifted out.
    void reorderDetailBlock(const QList<DetailBlock> &blocks, int oldIndex, int newIndex);
    // The name of the current program's page with the id, else the id itself.
    QString pageName(const QString &pageId) const;
    // The two lines of a block's card.
    static QString detailBlockLabel(const DetailBlock &block);
    static QString detailBlockDetail(const DetailBlock &block, const std::function<QString(const QString &)> &pageName);

private:
    // Writes {key: items}; true when the component changed.
    bool writeList(const QString &key, const Json &items);

    static const std::map<ComponentType, PropertyFieldTable> &fieldTables();
    void build();
    bool refresh();

    PropertyFormContext m_context;
    ComponentPtr m_component;
    const PropertyFieldTable *m_table = nullptr;
    // The controls of the table, in table order.
    QList<RefreshedControl> m_controls;
    PropertyGroup *m_group = nullptr;
    QLabel *m_notice = nullptr;
    int m_lastMade = 0;
};

} // namespace orv
