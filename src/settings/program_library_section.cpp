/*
 * Lists the programs of the ProgramLibraryController as tiles with load, rename and delete
 * buttons, under a count and a create button. Every action is forwarded to SettingsPageState; the
 * section itself only rebuilds its tiles when the library reports a changed list or a new current
 * program, or when the theme changes. rebuild throws away all tiles and makes one per entry with
 * makeTile, marking the current program by its icon, a badge and a dynamic property that the
 * shared style sheet matches. The theme callback refills m_icons before it rebuilds, so new tiles
 * pick up the new colours.
 */
#include "settings/program_library_section.h"

#include "controllers/program_library_controller.h"
#include "core/service_registry.h"
#include "settings/settings_page_state.h"
#include "settings/settings_style.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// A flat 34-pixel square button with an 18-pixel icon; the tooltip doubles as the accessible name,
// and autoDefault off keeps it from turning into a dialog's default button when it gets focus.
QPushButton *tileIconButton(QWidget *parent, const QIcon &icon, const QString &tooltip)
{
    auto *button = new QPushButton(parent);
    button->setIcon(icon);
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
    // One style sheet for all tiles: a sheet per tile would make a library of hundreds of
    // programs slow to show.
    // After a theme switch the tiles are built again with the new icons.
    followTheme(this, [this] {
        const ColorScheme colors = settingsColors();
        // The current tile uses the primary container colour at 35% opacity, written as #AARRGGBB
        // so the alpha reaches the style sheet.
        QColor currentBackground = colors.primaryContainer;
        currentBackground.setAlphaF(0.35);
        setStyleSheet(QStringLiteral(
                          "QWidget#programTile { background: %1; border-radius: 10px; }"
                          "QWidget#programTile[current=\"true\"] { background: %2; }"
                          "QLabel#currentBadge { color: %3; background: %4; border-radius: 6px; padding: 1px 6px; }"
                          "QPushButton#loadProgram { border: none; border-radius: 14px; padding: 5px 14px; color: %5;"
                          " background: %6; }")
                          .arg(colors.surfaceContainerHigh.name(), currentBackground.name(QColor::HexArgb),
                               colors.onPrimary.name(), colors.primary.name(), colors.onSecondaryContainer.name(),
                               colors.secondaryContainer.name()));
        m_icons = {appIcon(AppIconGlyph::playCircle, colors.primary),
                   appIcon(AppIconGlyph::slideshow, colors.onSurfaceVariant),
                   appIcon(AppIconGlyph::edit, colors.onSurfaceVariant),
                   appIcon(AppIconGlyph::trashCan, colors.onSurfaceVariant)};
        // rebuild waits until the tile layout exists; the constructor calls rebuild itself at its
        // end.
        if (m_tiles)
            rebuild();
    });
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
        // Both signals rebuild every tile, since the current mark decides the icon, badge, load
        // button and background.
        connect(m_library, &ProgramLibraryController::programsChanged, this, [this] { rebuild(); });
        connect(m_library, &ProgramLibraryController::currentProgramIdChanged, this, [this] { rebuild(); });
    }
    rebuild();
}

QString ProgramLibrarySection::formatDateTime(const Timestamp &time)
{
    const QDateTime local =
        QDateTime::fromMSecsSinceEpoch(time.microsecondsSinceEpoch() / 1000, Qt::UTC).toLocalTime();
    // The year is written as a plain number, then the pattern adds zero-padded month, day, hours
    // and minutes.
    return QString::number(local.date().year()) + local.toString(QStringLiteral("-MM-dd HH:mm"));
}

QString ProgramLibrarySection::subtitleOf(const ProgramEntry &entry)
{
    // E.g. an entry with 3 pages gives "3 页 · " followed by the formatted update time.
    return QString::number(entry.pageCount) + QStringLiteral(" 页 · ") + formatDateTime(entry.updatedAt);
}

QWidget *ProgramLibrarySection::tileOf(const QString &id) const
{
    // Tiles are matched by object name and then by their programId property; tiles waiting for
    // deletion lost their name in rebuild, so only live tiles are found.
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
            // Clearing the name keeps tileOf from finding a tile that is only waiting for
            // deletion.
            widget->setObjectName(QString());
            // Hidden at once, so the old tile disappears before the deferred delete runs.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Without a controller the list is empty, which gives the count 0 and the empty note.
    const QList<ProgramEntry> programs = m_library ? m_library->programs() : QList<ProgramEntry>();
    m_count->setText(QStringLiteral("共 ") + QString::number(programs.size())
                     + QStringLiteral(" 个节目，加载后立即切换播放"));
    if (programs.isEmpty()) {
        m_tiles->addWidget(settingsNote(this, QStringLiteral("暂无节目，点击\"新建节目\"创建")));
        return;
    }
    // m_library is non-null here, since the list could only be non-empty with a controller.
    for (const ProgramEntry &entry : programs)
        m_tiles->addWidget(makeTile(entry, m_library->isCurrent(entry.id)));
}

QWidget *ProgramLibrarySection::makeTile(const ProgramEntry &entry, bool current)
{
    auto *tile = new QWidget(this);
    tile->setObjectName(QStringLiteral("programTile"));
    // programId lets tileOf find the tile; current is matched by the style sheet's
    // [current="true"] selector.
    tile->setProperty("programId", entry.id);
    tile->setProperty("current", current);
    // Without this attribute a plain QWidget would not paint the background the style sheet gives
    // it.
    tile->setAttribute(Qt::WA_StyledBackground, true);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);

    auto *icon = new QLabel(tile);
    icon->setPixmap((current ? m_icons.current : m_icons.other).pixmap(24, 24));
    row->addWidget(icon);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    auto *name = new QLabel(tile);
    name->setObjectName(QStringLiteral("programName"));
    name->setTextFormat(Qt::PlainText);
    const QFontMetrics metrics(name->font());
    // The name is elided at 420 pixels in the label's font; the tooltip keeps the full name.
    name->setText(metrics.elidedText(entry.name, Qt::ElideRight, 420));
    name->setToolTip(entry.name);
    nameRow->addWidget(name);
    if (current) {
        auto *badge = new QLabel(QStringLiteral("当前"), tile);
        badge->setObjectName(QStringLiteral("currentBadge"));
        QFont font = badge->font();
        font.setPixelSize(10);
        badge->setFont(font);
        nameRow->addWidget(badge);
    }
    // The badge follows the name.
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    auto *subtitle = settingsNote(tile, subtitleOf(entry));
    subtitle->setObjectName(QStringLiteral("programSubtitle"));
    subtitle->setWordWrap(false);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);

    // Copies captured by the button lambdas, so they keep their values after the entry list is
    // gone.
    const QString id = entry.id;
    const QString programName = entry.name;
    // The current program gets no load button, only rename and delete.
    if (!current) {
        auto *load = new QPushButton(QStringLiteral("加载"), tile);
        load->setObjectName(QStringLiteral("loadProgram"));
        load->setAutoDefault(false);
        // Each connection ends when its button is deleted with the tile, so rebuilt tiles leave no
        // stale connections.
        connect(load, &QPushButton::clicked, this, [this, id] { m_state.loadProgram(id); });
        row->addWidget(load);
    }
    auto *rename = tileIconButton(tile, m_icons.edit, QStringLiteral("重命名"));
    rename->setObjectName(QStringLiteral("renameProgram"));
    connect(rename, &QPushButton::clicked, this, [this, id, programName] { m_state.renameProgram(id, programName); });
    row->addWidget(rename);
    auto *remove = tileIconButton(tile, m_icons.remove, QStringLiteral("删除"));
    remove->setObjectName(QStringLiteral("deleteProgram"));
    connect(remove, &QPushButton::clicked, this, [this, id, programName] { m_state.deleteProgram(id, programName); });
    row->addWidget(remove);
    return tile;
}

} // namespace orv
