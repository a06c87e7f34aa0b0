/*
 * Builds the audio preview of a material: the type's icon above a row of play, pause and stop
 * buttons, all driving a player with no video output made by the dialog environment. The file is
 * opened once, at the end of the constructor, after every button is connected. A stop sets
 * m_unloaded for good, after which play no longer reaches the player.
 */
#include "widgets/material_library/material_audio_preview.h"

#include "core/material_library/material_library_type.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

MaterialAudioPreview::MaterialAudioPreview(const MaterialLibraryItem &item, const MaterialDialogEnvironment &environment,
                                           QWidget *parent)
    : QWidget(parent), m_player(environment.makePlayer(MediaPlayerOptions{.video = MediaVideoOutput::none}))
{
    // The colours are read once from the application palette, so a later theme change does not
    // restyle this preview.
    const ColorScheme colors = materialDialogColors();
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    auto *icon = new QLabel(this);
    icon->setPixmap(appIcon(materialTypeIcon(item.type), colors.primary).pixmap(80, 80));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    layout->addSpacing(16);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->setAlignment(Qt::AlignCenter);
    // filled picks the primary colours for play and the secondary container colours for the
    // others. The 20px radius on the 40-pixel buttons that materialIconButton makes draws them
    // round.
    const auto button = [&](AppIconGlyph glyph, const QString &tip, bool filled) {
        auto *b = materialIconButton(this, glyph, tip);
        b->setIcon(appIcon(glyph, filled ? colors.onPrimary : colors.onSecondaryContainer));
        b->setFlat(false);
        b->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 20px; background: %1; }")
                             .arg((filled ? colors.primary : colors.secondaryContainer).name()));
        row->addWidget(b);
        return b;
    };
    m_play = button(AppIconGlyph::playArrow, QStringLiteral("播放"), true);
    m_pause = button(AppIconGlyph::pause, QStringLiteral("暂停"), false);
    m_stop = button(AppIconGlyph::stop, QStringLiteral("停止"), false);
    layout->addLayout(row);

    connect(m_play, &QPushButton::clicked, this, [this] {
        // The player would open its last file again after a stop; the preview keeps it unloaded.
        if (!m_unloaded)
            m_player->play();
    });
    connect(m_pause, &QPushButton::clicked, this, [this] { m_player->pause(); });
    // The flag is set before stop and is never cleared, so only a new preview plays the file
    // again.
    connect(m_stop, &QPushButton::clicked, this, [this] {
        m_unloaded = true;
        m_player->stop();
    });
    m_player->open(item.absolutePath, true);
}

MaterialAudioPreview::~MaterialAudioPreview() = default;

} // namespace orv
