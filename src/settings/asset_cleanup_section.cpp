/*
 * Shows the asset clean-up card as a view of AssetCleanupSectionState. The buttons forward clicks
 * to the state's scan and clean, and each changed signal runs refresh, which recomputes all
 * labels, visibility, enablement and the file list from the state's report and flags. fileRow
 * builds one list row per unused entry. The widget keeps no state of its own beyond its child
 * widgets.
 */
#include "settings/asset_cleanup_section.h"

#include "settings/asset_cleanup_section_state.h"
#include "settings/settings_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// One row of the file list: the icon, the path cut with an ellipsis, the size at the end.
QWidget *fileRow(const UnusedAssetEntry &entry, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(6);
    auto *icon = new QLabel(row);
    // followTheme runs the lambda again on a theme switch, so the icon is redrawn in the current
    // scheme's colour.
    followTheme(icon, [icon] {
        icon->setPixmap(appIcon(AppIconGlyph::insertDriveFile, settingsColors().onSurfaceVariant).pixmap(14, 14));
    });
    layout->addWidget(icon);
    QFont font = row->font();
    font.setPixelSize(12);
    auto *path = new QLabel(row);
    path->setObjectName(QStringLiteral("assetPath"));
    path->setFont(font);
    path->setTextFormat(Qt::PlainText);
    // The Ignored horizontal policy lets the label shrink below its text width, so a long path
    // never widens the list; the text is already elided at 560 pixels and the tooltip keeps the
    // full path.
    path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    path->setText(QFontMetrics(font).elidedText(entry.relativePath, Qt::ElideRight, 560));
    path->setToolTip(entry.relativePath);
    layout->addWidget(path, 1);
    auto *size = new QLabel(AssetCleanupSectionState::formatSize(entry.sizeBytes), row);
    size->setObjectName(QStringLiteral("assetSize"));
    size->setFont(font);
    layout->addWidget(size);
    return row;
}

} // namespace

AssetCleanupSection::AssetCleanupSection(const ServiceRegistry &services, QWidget *parent)
    : QWidget(parent), m_state(new AssetCleanupSectionState(services, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_scan = settingsButton(this, QStringLiteral("扫描未使用资源"), SettingsButtonKind::outlined, AppIconGlyph::search);
    m_scan->setObjectName(QStringLiteral("scanAssets"));
    // Using m_state as the context object ties each connection to the state's lifetime.
    connect(m_scan, &QPushButton::clicked, m_state, [this] { m_state->scan(); });
    buttons->addWidget(m_scan);
    m_clean = settingsButton(this, QString(), SettingsButtonKind::danger, AppIconGlyph::deleteSweep);
    m_clean->setObjectName(QStringLiteral("cleanAssets"));
    connect(m_clean, &QPushButton::clicked, m_state, [this] { m_state->clean(); });
    buttons->addWidget(m_clean);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_summary = settingsNote(this, QString());
    m_summary->setObjectName(QStringLiteral("cleanupSummary"));
    layout->addWidget(m_summary);

    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("unusedFiles"));
    m_files->setFixedHeight(150);
    m_files->setSelectionMode(QAbstractItemView::NoSelection);
    m_files->setFocusPolicy(Qt::NoFocus);
    followTheme(m_files, [files = m_files] {
        files->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid %1; border-radius: 8px; background: transparent; }")
                                 .arg(settingsColors().outlineVariant.name()));
    });
    layout->addWidget(m_files);

    layout->addWidget(settingsNote(
        this, QStringLiteral("提示：清理仅删除项目与背景音乐/屏保都未引用的素材；导出节目包只包含引用资源并自动压缩为 ZIP。")));

    connect(m_state, &AssetCleanupSectionState::changed, this, &AssetCleanupSection::refresh);
    refresh();
}

void AssetCleanupSection::refresh()
{
    const auto &report = m_state->report();
    const bool scanning = m_state->scanning();
    const bool cleaning = m_state->cleaning();
    m_scan->setText(scanning ? QStringLiteral("扫描中…") : QStringLiteral("扫描未使用资源"));
    m_scan->setEnabled(!scanning);

    const int count = report ? int(report->unused.size()) : 0;
    // Visible whenever a report exists; the extra term keeps it shown while a clean runs, and it
    // hides during the rescan after a clean because scan() drops the report first.
    m_clean->setVisible(bool(report) || (cleaning && !scanning));
    m_clean->setText(cleaning ? QStringLiteral("清理中…")
                              : QStringLiteral("清理 ") + QString::number(count) + QStringLiteral(" 个"));
    // A report with no unused files leaves the button visible but disabled, with the count 0 in
    // its label.
    m_clean->setEnabled(!cleaning && count > 0);

    m_summary->setVisible(bool(report));
    if (report) {
        m_summary->setText(count == 0 ? QStringLiteral("没有发现未使用的资源，导出包也不会包含冗余文件。")
                                      : QStringLiteral("发现 ") + QString::number(count)
                                            + QStringLiteral(" 个未使用文件，共 ")
                                            + AssetCleanupSectionState::formatSize(report->totalBytes)
                                            + QStringLiteral("，可安全清理。"));
    }

    // The list is rebuilt from the report on every change; count 0, with or without a report,
    // hides it.
    m_files->clear();
    m_files->setVisible(count > 0);
    // At most kListedFiles rows; e.g. 120 unused files list 50, while the summary still counts
    // 120.
    for (int i = 0; i < std::min(count, kListedFiles); ++i) {
        auto *item = new QListWidgetItem(m_files);
        QWidget *row = fileRow(report->unused[std::size_t(i)], m_files);
        // Width 0 leaves the width to the view; only the 24-pixel row height is fixed.
        item->setSizeHint(QSize(0, 24));
        m_files->setItemWidget(item, row);
    }
}

} // namespace orv
