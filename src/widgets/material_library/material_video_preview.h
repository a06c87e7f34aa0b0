#pragma once

#include "core/material_library/material_library_records.h"
#include "widgets/material_library/material_dialog_environment.h"

#include <QGraphicsView>

#include <memory>

namespace orv {

class AbstractMediaPlayer;
class VideoSurface;

// The video of a material in the detail dialog: the player's picture fitted on black with the
// surface's own controls. It opens the file when created, which starts playing, and opens the
// new file in the same player when it is shown with an item at another path; it releases the
// player when it goes.
class MaterialVideoPreview : public QGraphicsView
{
    Q_OBJECT
public:
    MaterialVideoPreview(const MaterialLibraryItem &item, const MaterialDialogEnvironment &environment,
                         QWidget *parent = nullptr);
    ~MaterialVideoPreview() override;

    void setItem(const MaterialLibraryItem &item);
    AbstractMediaPlayer *player() const { return m_player.get(); }
    const QString &openedPath() const { return m_path; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<AbstractMediaPlayer> m_player;
    VideoSurface *m_surface = nullptr;
    QString m_path;
};

} // namespace orv
