#pragma once

#include "core/material_library/material_library_records.h"
#include "widgets/material_library/material_dialog_environment.h"

#include <QWidget>

#include <memory>

class QPushButton;

namespace orv {

class AbstractMediaPlayer;

// The sound of a material in the detail dialog: the type's icon and "播放", "暂停" and "停止".
// It opens its file once, when created (which starts playing); "停止" unloads it, and "播放"
// then has nothing to play until the dialog is opened again.
class MaterialAudioPreview : public QWidget
{
    Q_OBJECT
public:
    MaterialAudioPreview(const MaterialLibraryItem &item, const MaterialDialogEnvironment &environment,
                         QWidget *parent = nullptr);
    ~MaterialAudioPreview() override;

    AbstractMediaPlayer *player() const { return m_player.get(); }
    QPushButton *playButton() const { return m_play; }
    QPushButton *pauseButton() const { return m_pause; }
    QPushButton *stopButton() const { return m_stop; }

private:
    std::unique_ptr<AbstractMediaPlayer> m_player;
    // "停止" has unloaded the file.
    bool m_unloaded = false;
    QPushButton *m_play = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_stop = nullptr;
};

} // namespace orv
