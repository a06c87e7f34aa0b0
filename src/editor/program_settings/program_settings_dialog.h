#pragma once

#include "core/media/abstract_media_player.h"
#include "models/settings/app_settings.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace orv {

class AssetRepository;
class EditorController;
class ProjectController;

// What the program settings dialog works with; all of it must outlive the dialog.
struct ProgramSettingsServices
{
    ProjectController &projects;
    // Told of a stored change (one undo step, the autosave); null: nothing is told.
    EditorController *editor = nullptr;
    // Where "添加音乐" / "添加图片" import files; null: those buttons are disabled.
    AssetRepository *assets = nullptr;
    // The global start-with-the-session setting shown by "开机自启", and its writer (which also
    // registers or removes the start at once); an empty writer hides the switch.
    bool launchAtStartup = true;
    std::function<void(bool)> setLaunchAtStartup;
    // The material library's picker for one type, several selections; empty: the library's dialog.
    std::function<QStringList(QWidget *parent, MaterialLibraryType type)> pickFromLibrary;
    // Shows the screensaver full screen with the draft's images, interval and fit until the
    // first touch; empty: "立即预览屏保" is disabled.
    std::function<void(QWidget *parent, const AppSettings &draft)> previewScreensaver;
    // The music preview's player; empty: the media engine's.
    MediaPlayerFactory playerFactory;
};

// "节目设置": background music, screensaver, idle return, automatic rotation, schedule rules,
// start with the session, the default page transition and the touch sound of the current
// program, edited on a copy (`draft`). "保存" stores the draft as the program's own settings;
// "取消", the close button and Escape drop it. Idle return, automatic rotation and the schedule
// exclude one another. The body is rebuilt from the draft after every edit.
class ProgramSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 780;
    static constexpr int kHeight = 640;
    static inline const QStringList kMusicExtensions{"mp3", "wav", "flac", "aac", "m4a", "ogg", "opus"};

    explicit ProgramSettingsDialog(ProgramSettingsServices services, QWidget *parent = nullptr);
    ~ProgramSettingsDialog() override;

    const AppSettings &draft() const { return m_draft; }
    const QString &previewedTrack() const { return m_previewedTrack; }
    AbstractMediaPlayer *previewPlayer() const { return m_player.get(); }
    // The scrolling column as last built.
    QWidget *body() const { return m_body; }

    // The edits the controls make, with the exclusion of idle return, rotation and schedule.
    void setIdleReturnEnabled(bool on);
    void setAutoRotateEnabled(bool on);
    void setScheduleEnabled(bool on);
    void setScheduleRules(const std::vector<ScheduleRule> &rules);

    // "添加音乐" / "添加图片": the file dialog, then imports that do not block the dialog.
    void addLocalMusic();
    void addLocalImages();
    // "从素材库选择".
    void addLibraryMusic();
    void addLibraryImages();
    // The music preview's toggle of one source.
    void previewTrack(const QString &source);
    void stopPreview();
    // "保存": stores the draft in the program, then closes.
    void save();

protected:
    void done(int result) override;

private:
    void edit(const std::function<void(AppSettings &)> &change);
    void rebuild();
    QWidget *buildMusicSection();
    QWidget *buildPlaybackSection();
    QWidget *buildScreensaverCard();
    QWidget *buildTransitionSection();
    QWidget *buildFeedbackSection();
    void addMusic(const QStringList &paths);
    void addImages(const QStringList &paths);

    ProgramSettingsServices m_services;
    AppSettings m_draft;
    std::unique_ptr<AbstractMediaPlayer> m_player;
    QString m_previewedTrack;
    bool m_closed = false;
    QScrollArea *m_scroll = nullptr;
    QPointer<QWidget> m_body;
};

} // namespace orv
