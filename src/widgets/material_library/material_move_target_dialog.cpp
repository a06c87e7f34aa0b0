/*
 * Builds the move-target dialog: a type combo over the offered types and a folder combo filled
 * from the library service on the thread pool. Selecting a type, through the combo or selectType,
 * raises a request counter and starts a load. Only the answer to the newest request is applied; it
 * refills the folder combo and may move the group to the first folder. The m_filling flag marks
 * changes the code makes itself, so their currentIndexChanged signals do not write back into
 * m_type or m_group. confirm stores the type and group as the result and accepts.
 */
#include "widgets/material_library/material_move_target_dialog.h"

#include "core/debug_print.h"
#include "core/material_library/material_library_service.h"
#include "core/material_library/material_library_type.h"
#include "widgets/common/dialog_parts.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace orv {

namespace {

constexpr int kContentWidth = 360;

QComboBox *addLabelledBox(QVBoxLayout *layout, const QString &label, QWidget *parent)
{
    auto *caption = new QLabel(label, parent);
    auto *box = new QComboBox(parent);
    caption->setBuddy(box);
    box->setFixedWidth(kContentWidth);
    layout->addWidget(caption);
    layout->addWidget(box);
    return box;
}

} // namespace

MaterialMoveTargetDialog::MaterialMoveTargetDialog(MaterialLibraryService &library,
                                                   QList<MaterialLibraryType> offered,
                                                   MaterialLibraryType preselected, QString initialGroup,
                                                   QWidget *parent)
    : QDialog(parent), m_library(library), m_offered(std::move(offered)), m_type(preselected),
      m_group(std::move(initialGroup))
{
    QVBoxLayout *layout = beginDialogCard(this, QStringLiteral("移动素材"), true);
    m_typeBox = addLabelledBox(layout, QStringLiteral("分类"), this);
    layout->addSpacing(12);
    m_folderBox = addLabelledBox(layout, QStringLiteral("文件夹"), this);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("取消"), QStringLiteral("移动"));
    m_move = buttons.confirm;
    connect(m_move, &QPushButton::clicked, this, &MaterialMoveTargetDialog::confirm);

    // The combo rows follow m_offered's order, and both index handlers below rely on this to map a
    // row straight to m_offered.
    for (MaterialLibraryType type : m_offered)
        m_typeBox->addItem(materialTypeLabel(type), QVariant::fromValue(int(type)));
    // A preselected type that is not offered shows no selection, yet stays the selected type.
    m_typeBox->setCurrentIndex(int(m_offered.indexOf(preselected)));

    // Index -1, as from a cleared combo, is ignored, and m_filling keeps selectType's own
    // setCurrentIndex from calling selectType again.
    connect(m_typeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling && index >= 0 && index < m_offered.size())
            selectType(m_offered.at(index));
    });
    connect(m_folderBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling && index >= 0 && index < m_folders.size())
            m_group = m_folders.at(index);
    });
    loadFolders();
}

void MaterialMoveTargetDialog::selectType(MaterialLibraryType type)
{
    m_type = type;
    const qsizetype index = m_offered.indexOf(type);
    // The combo is moved only when the type is offered and not already shown, so an unoffered type
    // leaves the combo as it was.
    if (index >= 0 && m_typeBox->currentIndex() != index) {
        m_filling = true;
        m_typeBox->setCurrentIndex(int(index));
        m_filling = false;
    }
    loadFolders();
}

void MaterialMoveTargetDialog::selectGroup(const QString &group)
{
    m_group = group;
    showFolders();
}

void MaterialMoveTargetDialog::loadFolders()
{
    // The counter is raised even when no type is set, so any load still running is dropped when it
    // answers.
    const int request = ++m_request;
    if (!m_type)
        return;
    const MaterialLibraryType type = *m_type;
    m_loading = true;
    auto *watcher = new QFutureWatcher<QStringList>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        // An answer for a type picked before the last one is dropped.
        if (request != m_request)
            return;
        m_loading = false;
        // An exception thrown by listGroups on the worker comes back through result() and leaves
        // the folder list empty.
        try {
            m_folders = watcher->result();
        } catch (const std::exception &error) {
            debugPrint(QStringLiteral("读取文件夹失败: ") + QString::fromUtf8(error.what()));
            m_folders.clear();
        }
        // For example, folders ["默认", "A"] with group "B" select "默认"; an empty list keeps the
        // group as it was.
        if (!m_folders.contains(m_group) && !m_folders.isEmpty())
            m_group = m_folders.first();
        showFolders();
        emit foldersLoaded();
    });
    watcher->setFuture(QtConcurrent::run([&library = m_library, type] { return library.listGroups(type); }));
}

void MaterialMoveTargetDialog::showFolders()
{
    // Clearing and refilling emit currentIndexChanged; m_filling stops those signals from
    // overwriting m_group.
    m_filling = true;
    m_folderBox->clear();
    m_folderBox->addItems(m_folders);
    // A group missing from the list gives index -1: nothing is shown as selected, but m_group
    // keeps its value.
    m_folderBox->setCurrentIndex(int(m_folders.indexOf(m_group)));
    m_filling = false;
}

void MaterialMoveTargetDialog::confirm()
{
    if (!m_type)
        return;
    // The group is passed on as stored, even when it is not in the loaded list, as after
    // selectGroup or while a load is running.
    m_result = MaterialMoveTarget{*m_type, m_group};
    accept();
}

} // namespace orv
