#include "settings/program_library_section.h"

#include "controllers/program_library_controller.h"
#include "core/service_registry.h"
#include "settings/settings_page_state.h"
#include "settings/settings_style.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace {

QPushButton *tileIconButton(QWidget *parent, AppIconGlyph glyph, const QString &tooltip)
{
    auto *button = new QPushButton(parent);
    button->setIcon(appIcon(glyph, settingsColors().onSurfaceVariant));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setFlat(true);
    button->setFixedSize(34, 34);
    button->setAutoDefault(false);
    return button;
}

} // namespace

ProgramLibrarySection::ProgramLibrarySection(SettingsPageState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_library(state.services().find<ProgramLibraryController>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *header = new QHBoxLayout;
    m_count = settingsNote(this, QString());
    m_count->setObjectName(QStringLiteral("programCount"));
    header->addWidget(m_count, 1);
    auto *create = settingsButton(this, QStringLiteral("新建节目"), SettingsButtonKind::tonal, AppIconGlyph::add);
    create->setObjectName(QStringLiteral("createProgram"));
    connect(create, &QPushButton::clicked, this, [this] { m_state.createProgram(); });
    header->addWidget(create);
    layout->addLayout(header);
    m_tiles = new QVBoxLayout;
    m_tiles->setSpacing(6);
    layout->addLayout(m_tiles);

    if (m_library) {
        connect(m_library, &ProgramLibraryController::programsChanged, this, [this] { rebuild(); });
        connect(m_library, &ProgramLibraryController::currentProgramIdChanged, this, [this] { rebuild(); });
    }
    rebuild();
}

QString ProgramLibrarySection::formatDateTime(const Timestamp &time)
{
    const QDateTime local =
        QDateTime::fromMSecsSinceEpoch(time.microsecondsSinceEpoch() / 1000, Qt::UTC).toLocalTime();
    return QString::number(local.date().year()) + local.toString(QStringLiteral("-MM-dd HH:mm"));
}

QString ProgramLibrarySection::subtitleOf(const ProgramEntry &entry)
{
    return QString::number(entry.pageCount) + QStringLiteral(" 页 · ") + formatDateTime(entry.updatedAt);
}

QWidget *ProgramLibrarySection::tileOf(const QString &id) const
{
    for (QWidget *tile : findChildren<QWidget *>(QStringLiteral("programTile"))) {
        if (tile->property("programId").toString() == id)
            return tile;
    }
    return nullptr;
}

void ProgramLibrarySection::rebuild()
{
    while (QLayoutItem *item = m_tiles->takeAt(0)) {
        // A tile's button may be the sender of this rebuild: the tile goes later.
        if (QWidget *widget = item->widget()) {
            widget->setObjectName(QString());
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<ProgramEntry> programs = m_library ? m_library->programs() : QList<ProgramEntry>();
    m_count->setText(QStringLiteral("共 ") + QString::number(programs.size())
                     + QStringLiteral(" 个节目，加载后立即切换播放"));
    if (programs.isEmpty()) {
        m_tiles->addWidget(settingsNote(this, QStringLiteral("暂无节目，点击\"新建节目\"创建")));
        return;
    }
    for (const ProgramEntry &entry : programs)
        m_tiles->addWidget(makeTile(entry, m_library->isCurrent(entry.id)));
}

QWidget *ProgramLibrarySection::makeTile(const ProgramEntry &entry, bool current)
{
    const ColorScheme colors = settingsColors();
    auto *tile = new QWidget(this);
    tile->setObjectName(QStringLiteral("programTile"));
    tile->setProperty("programId", entry.id);
    tile->setProperty("current", current);
    tile->setAttribute(Qt::WA_StyledBackground, true);
    QColor background = current ? colors.primaryContainer : colors.surfaceContainerHigh;
    if (current)
        background.setAlphaF(0.35);
    tile->setStyleSheet(QStringLiteral("QWidget#programTile { background: %1; border-radius: 10px; }")
                            .arg(background.name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);

    auto *icon = new QLabel(tile);
    icon->setPixmap(appIcon(current ? AppIconGlyph::playCircle : AppIconGlyph::slideshow,
                            current ? colors.primary : colors.onSurfaceVariant)
                        .pixmap(24, 24));
    row->addWidget(icon);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    auto *name = new QLabel(tile);
    name->setObjectName(QStringLiteral("programName"));
    name->setTextFormat(Qt::PlainText);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setMinimumWidth(0);
    const QFontMetrics metrics(name->font());
    name->setText(metrics.elidedText(entry.name, Qt::ElideRight, 420));
    name->setToolTip(entry.name);
    nameRow->addWidget(name, 1);
    if (current) {
        auto *badge = new QLabel(QStringLiteral("当前"), tile);
        badge->setObjectName(QStringLiteral("currentBadge"));
        QFont font = badge->font();
        font.setPixelSize(10);
        badge->setFont(font);
        badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 6px; padding: 1px 6px;")
                                 .arg(colors.onPrimary.name(), colors.primary.name()));
        nameRow->addWidget(badge);
    }
    texts->addLayout(nameRow);
    auto *subtitle = settingsNote(tile, subtitleOf(entry));
    subtitle->setObjectName(QStringLiteral("programSubtitle"));
    subtitle->setWordWrap(false);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);

    const QString id = entry.id;
    const QString programName = entry.name;
    if (!current) {
        auto *load = settingsButton(tile, QStringLiteral("加载"), SettingsButtonKind::tonal);
        load->setObjectName(QStringLiteral("loadProgram"));
        connect(load, &QPushButton::clicked, this, [this, id] { m_state.loadProgram(id); });
        row->addWidget(load);
    }
    auto *rename = tileIconButton(tile, AppIconGlyph::edit, QStringLiteral("重命名"));
    rename->setObjectName(QStringLiteral("renameProgram"));
    connect(rename, &QPushButton::clicked, this, [this, id, programName] { m_state.renameProgram(id, programName); });
    row->addWidget(rename);
    auto *remove = tileIconButton(tile, AppIconGlyph::trashCan, QStringLiteral("删除"));
    remove->setObjectName(QStringLiteral("deleteProgram"));
    connect(remove, &QPushButton::clicked, this, [this, id, programName] { m_state.deleteProgram(id, programName); });
    row->addWidget(remove);
    return tile;
}

} // namespace orv
