/*
 * Runs a modal editor over a copy of an asset path list. AssetListDialog keeps its own
 * AssetListDialogState and rebuilds its rows from that copy after each remove or reorder. It
 * publishes the copy as result() only when "确定" is pressed; "取消" also emits finished but leaves
 * the result empty. open() hosts the dialog in a dimmed ModalOverlay, centres it at boxFor's size
 * and returns whatever result the finished handler stored once the wait returns.
 */
#include "widgets/property/asset_list_dialog.h"

#include "core/debug_print.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/material_library/material_dialog_environment.h"
#include "widgets/property/media_source_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {

void AssetListDialogState::removeAt(int index)
{
    // An index outside 0..size-1 leaves the list unchanged instead of asserting.
    if (index >= 0 && index < items.size())
        items.removeAt(index);
}

void AssetListDialogState::reorder(int oldIndex, int dropIndex)
{
    // The copy is replaced by a reordered list, so rebuild() must follow for the rows to match it.
    items = reorderedSources(items, oldIndex, dropIndex);
}

AssetListDialog::AssetListDialog(const QStringList &items, const QString &title, const QString &itemLabel,
                                 QWidget *parent)
    : QWidget(parent), m_state{items}, m_itemLabel(itemLabel)
{
    setObjectName(QStringLiteral("assetListDialog"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 12);
    auto *heading = new QLabel(title, this);
    QFont font = heading->font();
    font.setPointSize(16);
    font.setBold(true);
    heading->setFont(font);
    column->addWidget(heading);
    m_body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_body, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_confirm = new QPushButton(QStringLiteral("确定"), this);
    m_confirm->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit finished(); });
    // Only this button copies the working list into m_result; both buttons emit the same finished
    // signal, and the caller tells them apart by result().
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        m_result = m_state.items;
        emit finished();
    });
    // Builds the first rows (or the empty label) from the initial copy.
    rebuild();
}

QSize AssetListDialog::boxFor(const QSize &window)
{
    // Worked example for an 800x600 window: width is min(460, 720) = 460, and height is clamp(372,
    // 180, 420) = 372.
    const int width = std::min(kMaxWidth, int(window.width() * 0.9));
    const int height = std::clamp(int(window.height() * 0.62), 180, 420);
    return {width, height};
}

void AssetListDialog::removeAt(int index)
{
    m_state.removeAt(index);
    rebuild();
}

void AssetListDialog::reorder(int oldIndex, int dropIndex)
{
    m_state.reorder(oldIndex, dropIndex);
    rebuild();
}

void AssetListDialog::rebuild()
{
    // Built anew from the copy after each change; the old rows go once control returns.
    QLayout *layout = m_body->layout();
    // Takes every item out of the body layout; widgets are hidden at once and deleted later,
    // because this can run from a callback of a row that is being removed.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Cleared so list() and emptyLabel() never return widgets that are about to be deleted.
    m_list = nullptr;
    m_empty = nullptr;
    if (m_state.items.isEmpty()) {
        m_empty = new QLabel(kEmptyText, m_body);
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setWordWrap(true);
        m_empty->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(m_empty);
        m_empty->show();
        return;
    }
    // Rows are keyed by position and path, so equal paths stay distinct rows. The list's drop
    // arrives inside its own event handler: the redraw waits until that has returned.
    MediaRowList built = makeMediaRowList(
        m_state.items, 48, ComponentFit::contain,
        [this](int i) { return m_itemLabel + QLatin1Char(' ') + QString::number(i + 1); }, this,
        [this](int i) { removeAt(i); },
        [this](int from, int to) {
            QMetaObject::invokeMethod(this, [this, from, to] { reorder(from, to); }, Qt::QueuedConnection);
        });
    for (int i = 0; i < built.rows.size(); ++i)
        built.rows[i].row->setProperty("rowKey", QStringLiteral("asset-list-%1-%2").arg(i).arg(m_state.items[i]));
    m_list = built.list;
    QScrollArea *scroll = built.scroll;
    // The scroll area is made a child of the body before being added, so it is owned and laid out
    // there.
    scroll->setParent(m_body);
    layout->addWidget(scroll);
    scroll->show();
}

std::optional<QStringList> AssetListDialog::open(QWidget *context, const QStringList &items, const QString &title,
                                                 const QString &itemLabel)
{
    auto *dialog = new AssetListDialog(items, title, itemLabel);
    QPointer<ModalOverlay> overlay = new ModalOverlay(context, QColor::fromRgba(ModalOverlay::kDimmedBarrier), true);
    const auto place = [overlay](const QSize &area) {
        // The overlay may already be gone when a late layoutChanged arrives; the QPointer makes
        // this a no-op then.
        if (!overlay)
            return;
        const QSize box = boxFor(area);
        // Centres the box: for an 800x600 area and a 460x372 box, the top-left is (170, 114).
        overlay->setContentRect(QRect(QPoint((area.width() - box.width()) / 2, (area.height() - box.height()) / 2), box));
    };
    overlay->setContent(dialog);
    place(overlay->size());
    QObject::connect(overlay, &ModalOverlay::layoutChanged, overlay, place);
    std::optional<QStringList> result;
    // Copies the dialog's result into the local before closing; after "取消" that copy is empty.
    QObject::connect(dialog, &AssetListDialog::finished, overlay, [dialog, overlay, &result] {
        result = dialog->result();
        if (overlay)
            overlay->closeOverlay();
    });
    dialog->setFocus();
    waitForMaterialDialog(overlay);
    // result is written by the finished handler above, so it holds the dialog's outcome only after
    // waitForMaterialDialog has returned.
    return result;
}

} // namespace orv
