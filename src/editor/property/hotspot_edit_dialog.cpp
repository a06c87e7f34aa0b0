/*
 * Edits a component's hotspots in a dialog and provides the button-action helpers that the detail
 * block editing also uses. HotspotEditDialogState keeps one text-based row per hotspot: built from
 * the models, edited by the dialog's controls, and turned back into models by save(). The dialog
 * shows one card per row and rebuilds all cards through showRows whenever a row is added or
 * removed or a row's action type changes. Card callbacks find their row by index and check that it
 * still exists before writing. On submit, save trims the texts, turns percent strings into 0..1
 * fractions and resolves navigation targets against the page list.
 */
#include "editor/property/hotspot_edit_dialog.h"

#include "controllers/project_controller.h"
#include "core/ui/app_icons.h"
#include "core/utils/chart_data_import.h"
#include "editor/property/property_fields.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace orv {

namespace {

qint64 nowMicroseconds()
{
    using namespace std::chrono;
    // Used only to make new row ids differ between dialog sessions; createRow also adds the row
    // count, so ids created within the same microsecond still differ.
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

QString firstPageId(const PropertyDropdown::Options &pages)
{
    // An empty page list gives an empty id.
    return pages.isEmpty() ? QString() : pages.first().first.toString();
}

// A position text as a fraction: 50 % when it does not read, clamped to 0..100 %.
double fraction(const QString &text)
{
    // Text is trimmed before parsing, e.g. " 25 " → 0.25, "130" → 1.0, "abc" → 0.5.
    const double percent = ChartDataImport::parseDecimal(ChartDataImport::trimText(text)).value_or(50);
    return std::clamp(percent, 0.0, 100.0) / 100;
}

} // namespace

// Values are the enum names as text, and the entries follow the enum's order, because
// detailBlockDetail indexes this list by the enum's integer value.
const PropertyDropdown::Options &buttonActionOptions()
{
    static const PropertyDropdown::Options options{
        {enumName(ButtonActionType::none), QStringLiteral("无操作")},
        {enumName(ButtonActionType::navigatePage), QStringLiteral("跳转页面")},
        {enumName(ButtonActionType::backHome), QStringLiteral("返回首页")},
        {enumName(ButtonActionType::backPrevious), QStringLiteral("返回上一页")}};
    return options;
}

QString navigationTarget(const QString &target, const PropertyDropdown::Options &pages)
{
    // A target that names a listed page id is kept; otherwise the first page is used, e.g. "p9"
    // with pages p1, p2 → "p1". With no pages the target comes back unchanged.
    for (const auto &page : pages) {
        if (page.first.toString() == target)
            return target;
    }
    return pages.isEmpty() ? target : firstPageId(pages);
}

PropertyDropdown::Options pageOptions(const ProjectController &projects)
{
    PropertyDropdown::Options options;
    // Each page becomes an option with its id as the value and its name as the label, in the
    // project's page order.
    for (const PagePtr &page : projects.pages())
        options.append({page->id, page->name});
    return options;
}

QWidget *actionPicker(ButtonActionType type, const QString &target, const PropertyDropdown::Options &pages,
                      std::function<void(ButtonActionType, const QString &)> changed)
{
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    // The shared pair holds the latest type and target, so each dropdown reports both values to
    // changed even though it edits only one of them.
    auto shared = std::make_shared<std::pair<ButtonActionType, QString>>(type, target);
    auto *action = new PropertyDropdown(QStringLiteral("点击事件"), QVariant(enumName(type)), buttonActionOptions(),
                                        [shared, changed](const QVariant &value) {
                                            // An empty selection is ignored, so changed is never
                                            // called without an action.
                                            if (value.toString().isEmpty())
                                                return;
                                            // Text that names no action falls back to none.
                                            shared->first = enumFromText<ButtonActionType>(value.toString(),
                                                                                           ButtonActionType::none);
                                            changed(shared->first, shared->second);
                                        });
    action->setObjectName(QStringLiteral("actionTypePicker"));
    line->addWidget(action);
    // The page control is built only for the type passed in; picking another action does not add
    // or remove it, so the caller has to rebuild the picker when the type changes.
    if (type == ButtonActionType::navigatePage) {
        if (pages.isEmpty()) {
            auto *note = new QLabel(QStringLiteral("暂无页面可跳转"));
            note->setForegroundRole(QPalette::PlaceholderText);
            line->addWidget(note, 1);
        } else {
            // The shown page is the normalized target, but shared->second keeps the original
            // target until a page is picked; save normalizes it again.
            auto *page = new PropertyDropdown(QStringLiteral("目标页面"), QVariant(navigationTarget(target, pages)),
                                              pages, [shared, changed](const QVariant &value) {
                                                  if (value.toString().isEmpty())
                                                      return;
                                                  shared->second = value.toString();
                                                  changed(shared->first, shared->second);
                                              });
            page->setObjectName(QStringLiteral("targetPagePicker"));
            line->addWidget(page, 1);
        }
    } else {
        // Without a page control, the stretch keeps the action dropdown at its own width.
        line->addStretch(1);
    }
    return box;
}

// ---- State ----

QString HotspotEditRow::percent(double fraction)
{
    // Stores positions as whole-percent text, e.g. 0.5 → "50", 0.333 → "33".
    return QString::number(qint64(roundHalfAway(fraction * 100)));
}

const std::vector<Argb> &HotspotEditDialogState::palette()
{
    // New rows take these six colors in turn, by row count.
    static const std::vector<Argb> colors{0xFFFF5B6A, 0xFF00D68F, 0xFF5B8CFF, 0xFFFFB74D, 0xFFAB47BC, 0xFF26C6DA};
    return colors;
}

HotspotEditDialogState::HotspotEditDialogState(const QList<HotspotModel> &hotspots,
                                               const PropertyDropdown::Options &pageList)
    : pages(pageList)
{
    for (const HotspotModel &marker : hotspots) {
        // Each hotspot becomes a row; an empty navigation target is preset to the first page when
        // there are pages.
        rows.push_back({marker.id, marker.label, HotspotEditRow::percent(marker.x), HotspotEditRow::percent(marker.y),
                        marker.detail, marker.color, marker.action.type,
                        marker.action.target.isEmpty() && !pages.isEmpty() ? firstPageId(pages)
                                                                          : marker.action.target});
    }
    // The dialog always opens with at least one row.
    if (rows.empty())
        rows.push_back(createRow(QStringLiteral("热点1")));
}

HotspotEditRow HotspotEditDialogState::createRow(const QString &label) const
{
    // The row count feeds both the id suffix and the color choice, e.g. the seventh row (count 6)
    // gets the first palette color again.
    const std::size_t count = rows.size();
    return {QStringLiteral("hotspot-%1-%2").arg(nowMicroseconds()).arg(count),
            label,
            QStringLiteral("50"),
            QStringLiteral("50"),
            QString(),
            palette()[count % palette().size()],
            ButtonActionType::none,
            firstPageId(pages)};
}

void HotspotEditDialogState::addRow()
{
    // The default name counts from the current number of rows, e.g. three rows give "热点4".
    rows.push_back(createRow(QStringLiteral("热点%1").arg(rows.size() + 1)));
}

void HotspotEditDialogState::removeRow(int row)
{
    // An index outside the rows is ignored.
    if (row >= 0 && row < int(rows.size()))
        rows.erase(rows.begin() + row);
}

QList<HotspotModel> HotspotEditDialogState::save() const
{
    QList<HotspotModel> markers;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HotspotEditRow &row = rows[i];
        HotspotModel marker;
        marker.id = row.id;
        marker.label = ChartDataImport::trimText(row.label);
        // A blank name gets a default name from its 1-based position in the list.
        if (marker.label.isEmpty())
            marker.label = QStringLiteral("热点%1").arg(i + 1);
        marker.x = fraction(row.x);
        marker.y = fraction(row.y);
        marker.detail = ChartDataImport::trimText(row.detail);
        marker.color = row.color;
        marker.action.type = row.actionType;
        // Only navigation targets are checked against the page list; other action types keep their
        // target text as it is.
        marker.action.target = row.actionType == ButtonActionType::navigatePage
                                   ? navigationTarget(row.actionTarget, pages)
                                   : row.actionTarget;
        markers << marker;
    }
    return markers;
}

// ---- Dialog ----

HotspotEditDialog::HotspotEditDialog(const QList<HotspotModel> &hotspots, const PropertyDropdown::Options &pages,
                                     QWidget *parent)
    : ItemDialog(QStringLiteral("编辑热点"), parent), m_state(hotspots, pages)
{
    setObjectName(QStringLiteral("hotspotEditDialog"));
    // The cards go into m_list, which sits above the add button's footer; the final stretch keeps
    // both at the top when the dialog is taller.
    setMinimumWidth(760);
    m_list = new QWidget(this);
    auto *rows = new QVBoxLayout(m_list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    column()->addWidget(m_list);
    m_add = new QPushButton(appIcon(AppIconGlyph::locationOn), QStringLiteral("添加热点"), this);
    m_add->setFlat(true);
    // The state changes first, then every card is rebuilt from it.
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_state.addRow();
        showRows();
    });
    auto *foot = new QHBoxLayout;
    foot->addWidget(m_add);
    foot->addStretch(1);
    column()->addLayout(foot);
    column()->addStretch(1);
    showRows();
    // Saving always succeeds, since save() supplies defaults for every unreadable value.
    setSubmit([this] {
        m_result = m_state.save();
        return true;
    });
}

std::optional<QList<HotspotModel>> HotspotEditDialog::ask(QWidget *parent, const QList<HotspotModel> &hotspots,
                                                          const PropertyDropdown::Options &pages)
{
    return askWith<HotspotEditDialog>(parent, hotspots, pages);
}

void HotspotEditDialog::showRows()
{
    // The old cards go later: a control whose signal started this is still on the stack.
    for (QWidget *card : std::as_const(m_cards)) {
        card->hide();
        m_list->layout()->removeWidget(card);
        card->deleteLater();
    }
    m_cards.clear();
    for (int i = 0; i < int(m_state.rows.size()); ++i) {
        // Every row gets a new card; no old card is reused.
        QWidget *card = buildRow(i);
        m_list->layout()->addWidget(card);
        // Shown now (a layout shows a new child only later) so that the size takes it in.
        card->show();
        m_cards << card;
    }
    // Resizes the dialog to fit the new set of cards.
    fitToFields();
}

QWidget *HotspotEditDialog::buildRow(int row)
{
    // The reference is used only while building; callbacks capture the index instead, because
    // removing rows shifts the vector and the index is checked again before each write.
    HotspotEditRow &edit = m_state.rows[std::size_t(row)];
    auto *card = new QFrame(m_list);
    card->setObjectName(QStringLiteral("hotspotRow"));
    card->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(card);
    const auto text = [this, row](const QString &label, const QString &value, QString HotspotEditRow::*field) {
        auto *field_ = new PropertyTextField(label, value, [this, row, field](const QString &typed) {
            // A callback from a card whose row has been removed is dropped.
            if (row < int(m_state.rows.size()))
                m_state.rows[std::size_t(row)].*field = typed;
        }, {.live = true});
        return field_;
    };
    auto *first = new QHBoxLayout;
    first->addWidget(text(QStringLiteral("名称"), edit.label, &HotspotEditRow::label), 1);
    // Both position fields get a fixed width and a numeric input hint, but any text is accepted;
    // it is parsed only on save.
    for (auto [label, value, field] : {std::tuple{QStringLiteral("X %"), edit.x, &HotspotEditRow::x},
                                       std::tuple{QStringLiteral("Y %"), edit.y, &HotspotEditRow::y}}) {
        PropertyTextField *position = text(label, value, field);
        position->setFixedWidth(90);
        position->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        first->addWidget(position);
    }
    auto *remove = new QToolButton(card);
    remove->setIcon(appIcon(AppIconGlyph::trashCan));
    remove->setToolTip(QStringLiteral("删除热点"));
    connect(remove, &QToolButton::clicked, this, [this, row] {
        // Removing a row shifts the later indices, so all cards are rebuilt to capture the new
        // ones.
        m_state.removeRow(row);
        showRows();
    });
    first->addWidget(remove, 0, Qt::AlignBottom);
    layout->addLayout(first);
    layout->addWidget(text(QStringLiteral("详情文本（点击热点时展示）"), edit.detail, &HotspotEditRow::detail));
    layout->addWidget(actionPicker(edit.actionType, edit.actionTarget, m_state.pages,
                                   [this, row](ButtonActionType type, const QString &target) {
                                       if (row >= int(m_state.rows.size()))
                                           return;
                                       HotspotEditRow &changed = m_state.rows[std::size_t(row)];
                                       // The card is rebuilt only when the action type changes,
                                       // since only then does the page control appear or go away;
                                       // picking a page keeps the card in place.
                                       const bool shown = changed.actionType != type;
                                       changed.actionType = type;
                                       changed.actionTarget = target;
                                       if (shown)
                                           showRows();
                                   }));
    return card;
}

} // namespace orv
