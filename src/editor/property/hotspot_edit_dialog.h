#pragma once

#include "editor/property/item_dialogs.h"
#include "models/components/hotspot_model.h"
#include "widgets/property/property_controls.h"

#include <vector>

namespace orv {

// One marker being edited: its texts as typed, the rest as chosen.
struct HotspotEditRow
{
    QString id;
    QString label;
    QString x;
    QString y;
    QString detail;
    Argb color = 0;
    ButtonActionType actionType = ButtonActionType::none;
    QString actionTarget;

    // A fraction shown as whole percent ("12" for 0.123).
    static QString percent(double fraction);
};

struct HotspotEditDialogState
{
    // The colours of new markers, by the number of rows before the new one.
    static const std::vector<Argb> &palette();
    // `pages`: the program's pages (id, name), in order.
    explicit HotspotEditDialogState(const QList<HotspotModel> &hotspots, const PropertyDropdown::Options &pages);

    // A marker at the centre, labelled `label`, coloured by the number of rows so far.
    HotspotEditRow createRow(const QString &label) const;
    // "添加热点": a row "热点<N+1>" at the end.
    void addRow();
    void removeRow(int row);
    // The markers in row order; unreadable positions are 50 %, empty names "热点<i+1>".
    QList<HotspotModel> save() const;

    std::vector<HotspotEditRow> rows;
    PropertyDropdown::Options pages;
};

// "编辑热点": every marker of the map as a card; returns the list on "保存".
class HotspotEditDialog : public ItemDialog
{
    Q_OBJECT
public:
    HotspotEditDialog(const QList<HotspotModel> &hotspots, const PropertyDropdown::Options &pages,
                      QWidget *parent = nullptr);
    static std::optional<QList<HotspotModel>> ask(QWidget *parent, const QList<HotspotModel> &hotspots,
                                                  const PropertyDropdown::Options &pages);

    const std::optional<QList<HotspotModel>> &result() const { return m_result; }
    HotspotEditDialogState &state() { return m_state; }
    QPushButton *addButton() const { return m_add; }
    // The cards, in row order.
    QList<QWidget *> cards() const { return m_cards; }

private:
    void showRows();
    QWidget *buildRow(int row);

    HotspotEditDialogState m_state;
    std::optional<QList<HotspotModel>> m_result;
    QWidget *m_list = nullptr;
    QList<QWidget *> m_cards;
    QPushButton *m_add = nullptr;
};

} // namespace orv

namespace orv {

// "无操作", "跳转页面", "返回首页", "返回上一页" by action type name.
const PropertyDropdown::Options &buttonActionOptions();
// The target a navigation stores: a target that names none of the pages is the first page's
// id, the page its picker shows (kept as it is when there are no pages).
QString navigationTarget(const QString &target, const PropertyDropdown::Options &pages);
// The dropdown "点击事件" and, for "跳转页面", the page picker "目标页面" beside it (the grey
// note "暂无页面可跳转" without pages); `changed` gets every choice.
QWidget *actionPicker(ButtonActionType type, const QString &target, const PropertyDropdown::Options &pages,
                      std::function<void(ButtonActionType, const QString &)> changed);
// The pages of the current program as picker options (id, name).
class ProjectController;
PropertyDropdown::Options pageOptions(const ProjectController &projects);

} // namespace orv
