/*
 * Builds a modal dialog that edits a copy of the current program's AppSettings and writes it back
 * only on save. Each control reports through edit(), which applies a change to a copy of m_draft,
 * swaps the copy in and calls rebuild(). rebuild() discards the whole scrolling body and builds
 * every section again from the draft, so the widgets hold no state of their own. The enable
 * setters make idle return, automatic rotation and the schedule exclude one another. One preview
 * player at a time lives in m_player, and m_closed stops late callbacks from rebuilding or adding
 * once the dialog is closing. save() clears schedule targets that name pages no longer present,
 * stores the draft, writes the start-up setting and then accepts.
 */
#include "editor/program_settings/program_settings_dialog.h"

#include "controllers/editor_controller.h"
#include "controllers/project_controller.h"
#include "core/debug_print.h"
#include "core/media/feedback_sound.h"
#include "core/repositories/asset_repository.h"
#include "core/services/media_service.h"
#include "core/ui/app_icons.h"
#include "editor/program_settings/number_stepper.h"
#include "editor/program_settings/schedule_rules_editor.h"
#include "editor/property/specific_property_form.h"
#include "models/errors/app_exception.h"
#include "models/page_model.h"
#include "widgets/common/app_toast.h"
#include "widgets/material_library/material_library_picker_dialog.h"
#include "widgets/property/property_controls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace orv {

namespace {

// Turns enum/label pairs into dropdown options in the listed order, with the enum cast to int as
// the data; the change callbacks cast it back, as in ComponentFit(v.toInt()).
template <class E>
PropertyDropdown::Options enumOptions(std::initializer_list<std::pair<E, const char *>> items)
{
    PropertyDropdown::Options options;
    for (const auto &[value, label] : items)
        options.append({QVariant(int(value)), QString::fromUtf8(label)});
    return options;
}

// An auto-raised tool button with an app icon and a tooltip, used for the close, preview and
// remove buttons.
QToolButton *iconButton(AppIconGlyph glyph, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(appIcon(glyph));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

// A section card: an icon and a title over the rows.
QFrame *sectionCard(AppIconGlyph glyph, const QString &title, const QList<QWidget *> &rows, QWidget *parent)
{
    // The card's object name is its title, so each card can be found by that text.
    auto *card = new QFrame(parent);
    card->setObjectName(title);
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(card);
    icon->setPixmap(appIcon(glyph).pixmap(20, 20));
    header->addWidget(icon);
    auto *caption = new QLabel(title, card);
    QFont bold = caption->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    caption->setFont(bold);
    header->addWidget(caption, 1);
    column->addLayout(header);
    for (QWidget *row : rows) {
        // Rows are created without a parent, so the card must adopt them here.
        row->setParent(card);
        column->addWidget(row);
    }
    return card;
}

// A row of widgets, left aligned.
QWidget *row(const QList<QWidget *> &items, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget *item : items) {
        // Items arrive parentless from the section builders; reparenting keeps them owned by the
        // row widget.
        item->setParent(widget);
        layout->addWidget(item);
    }
    // The trailing stretch takes the spare width, which keeps the items packed to the left.
    layout->addStretch(1);
    return widget;
}

// Two exclusive choices; `onFirst` reports whether the first is now chosen.
QWidget *segments(const QString &first, const QString &second, bool firstChosen, std::function<void(bool)> onChosen,
                  QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The checked button is drawn in the highlight colours, so the current choice shows as a
    // filled segment.
    widget->setStyleSheet(QStringLiteral("QPushButton:checked { background: palette(highlight); color: palette(highlighted-text); }"));
    auto *group = new QButtonGroup(widget);
    int id = 0;
    for (const QString &text : {first, second}) {
        auto *button = new QPushButton(text, widget);
        button->setCheckable(true);
        // Only the matching button starts checked. With firstChosen false, id 0 gives (true ==
        // false), so it is unchecked; id 1 gives (false == false), so it is checked.
        button->setChecked((id == 0) == firstChosen);
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    // firstChosen is captured as it was at build time. That stays current because every accepted
    // choice edits the draft and rebuilds the widget. Clicking the already chosen segment gives
    // (chosen == 0) == firstChosen, so nothing is reported.
    QObject::connect(group, &QButtonGroup::idClicked, widget, [onChosen = std::move(onChosen), firstChosen](int chosen) {
        if ((chosen == 0) != firstChosen)
            runGuarded(QStringLiteral("设置修改失败: "), [&] { onChosen(chosen == 0); });
    });
    return widget;
}

// A numbered subsection title: the number in a small filled circle, then the title.
QWidget *numberedTitle(int number, const QString &title, QWidget *parent)
{
    // The badge and caption are created without a parent; row() reparents them.
    auto *badge = new QLabel(QString::number(number));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(20, 20);
    // A 10px radius on a 20x20 label draws the badge as a circle.
    badge->setStyleSheet(QStringLiteral("background: palette(highlight); color: palette(highlighted-text); border-radius: 10px;"));
    auto *caption = new QLabel(title);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    return row({badge, caption}, parent);
}

// Clears the enabled flag on every schedule rule, so no rule stays active once idle return or
// rotation takes over.
void disableEnabledRules(AppSettings &settings)
{
    for (ScheduleRule &rule : settings.scheduleRules)
        rule.enabled = false;
}

} // namespace

// m_draft reads m_services.projects in its initializer. This only works because m_services is
// declared, and so initialized, before m_draft.
ProgramSettingsDialog::ProgramSettingsDialog(ProgramSettingsServices services, QWidget *parent)
    : QDialog(parent), m_services(std::move(services)), m_draft(*m_services.projects.programSettings())
{
    setObjectName(QStringLiteral("programSettingsDialog"));
    setWindowTitle(QStringLiteral("节目设置"));
    setModal(true);
    // The size is fixed; long content scrolls inside m_scroll instead.
    setFixedSize(kWidth, kHeight);
    // The switch shows the device's own setting, which is the one start-up follows.
    m_draft.launchAtStartup = m_services.launchAtStartup;

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(24, 24, 24, 24);
    root->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(appIcon(AppIconGlyph::settings).pixmap(24, 24));
    header->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("节目设置"), this);
    QFont big = title->font();
    big.setPixelSize(20);
    big.setBold(true);
    title->setFont(big);
    header->addWidget(title, 1);
    QToolButton *close = iconButton(AppIconGlyph::close, QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    // The close button rejects, the same as Cancel, so the draft is dropped.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    root->addLayout(header);

    m_scroll = new QScrollArea(this);
    // A resizable widget lets the body follow the viewport's width; only vertical scrolling is
    // needed.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    root->addWidget(m_scroll, 1);

    auto *footer = new QHBoxLayout;
    auto *hint = new QLabel(QStringLiteral("设置随当前节目保存，导出/导入节目包时一并携带"), this);
    hint->setObjectName(QStringLiteral("footerHint"));
    footer->addWidget(hint, 1);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // With autoDefault off, pressing Enter inside a field does not trigger Cancel or Save.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(cancel);
    auto *save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("saveButton"));
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, [this] { runGuarded(QStringLiteral("保存节目设置失败: "), [this] { this->save(); }); });
    footer->addWidget(save);
    root->addLayout(footer);

    // rebuild() reads m_scroll's scroll bar, so it must run after the scroll area exists.
    rebuild();
}

// m_closed is set first, so stopPreview() neither clears m_previewedTrack nor rebuilds a dialog
// that is being destroyed.
ProgramSettingsDialog::~ProgramSettingsDialog()
{
    m_closed = true;
    stopPreview();
}

// accept() and reject() both end here, so the preview stops on every way out. m_closed also makes
// later picker results and player signals do nothing.
void ProgramSettingsDialog::done(int result)
{
    m_closed = true;
    stopPreview();
    QDialog::done(result);
}

// ---- Draft ----

void ProgramSettingsDialog::edit(const std::function<void(AppSettings &)> &change)
{
    // The change runs on a copy. If it throws, m_draft keeps its old value and no rebuild happens.
    AppSettings next = m_draft;
    change(next);
    m_draft = std::move(next);
    rebuild();
}

// Turning idle return on switches off rotation, the schedule and every rule. Turning it off leaves
// the other settings as they are.
void ProgramSettingsDialog::setIdleReturnEnabled(bool on)
{
    edit([on](AppSettings &s) {
        s.idleReturnEnabled = on;
        if (on) {
            s.autoRotateEnabled = false;
            s.scheduleEnabled = false;
            disableEnabledRules(s);
        }
    });
}

// Same exclusion as idle return, with rotation as the mode that wins.
void ProgramSettingsDialog::setAutoRotateEnabled(bool on)
{
    edit([on](AppSettings &s) {
        s.autoRotateEnabled = on;
        if (on) {
            s.idleReturnEnabled = false;
            s.scheduleEnabled = false;
            disableEnabledRules(s);
        }
    });
}

// Turning the schedule on does not touch the rules' own flags, unlike the other two setters.
void ProgramSettingsDialog::setScheduleEnabled(bool on)
{
    edit([on](AppSettings &s) {
        s.scheduleEnabled = on;
        if (on) {
            s.idleReturnEnabled = false;
            s.autoRotateEnabled = false;
        }
    });
}

// If any incoming rule is enabled, the schedule takes over and switches off idle return and
// rotation. If all rules are disabled, scheduleEnabled keeps its previous value.
void ProgramSettingsDialog::setScheduleRules(const std::vector<ScheduleRule> &rules)
{
    // Capturing rules by reference holds because edit() runs the change before returning.
    edit([&rules](AppSettings &s) {
        s.scheduleRules = rules;
        if (std::any_of(rules.begin(), rules.end(), [](const ScheduleRule &r) { return r.enabled; })) {
            s.scheduleEnabled = true;
            s.autoRotateEnabled = false;
            s.idleReturnEnabled = false;
        }
    });
}

// ---- Media ----

void ProgramSettingsDialog::addMusic(const QStringList &paths)
{
    // An empty list, such as a cancelled picker, shows no toast. The closed check matters because
    // import results can arrive after the dialog has shut.
    if (paths.isEmpty() || m_closed)
        return;
    edit([&paths](AppSettings &s) {
        // Paths are appended as given, duplicates included, and adding music turns background
        // music on.
        s.backgroundMusicSources += paths;
        s.backgroundMusicEnabled = true;
    });
    AppToast::show(QStringLiteral("已添加 %1 首音乐").arg(paths.size()));
}

void ProgramSettingsDialog::addImages(const QStringList &paths)
{
    if (paths.isEmpty() || m_closed)
        return;
    edit([&paths](AppSettings &s) { s.screensaverSources += paths; });
    AppToast::show(QStringLiteral("已添加 %1 张屏保图片").arg(paths.size()));
}

void ProgramSettingsDialog::addLocalMusic()
{
    // Without an asset repository this does nothing; the button is disabled in that case as well.
    if (m_services.assets)
        pickAndImportMultiple(*m_services.assets, kMusicExtensions, this, [this](const QStringList &paths) { addMusic(paths); }, this);
}

void ProgramSettingsDialog::addLocalImages()
{
    if (m_services.assets)
        pickAndImportMultiple(*m_services.assets, imageFileExtensions(), this, [this](const QStringList &paths) { addImages(paths); }, this);
}

void ProgramSettingsDialog::addLibraryMusic()
{
    // The library picker runs its own dialog, during which this dialog can be destroyed. The
    // QPointer then becomes null and the result is dropped.
    QPointer<ProgramSettingsDialog> self(this);
    const QStringList paths = m_services.pickFromLibrary
                                  ? m_services.pickFromLibrary(this, MaterialLibraryType::music)
                                  : showMaterialLibraryPicker(this, {MaterialLibraryType::music}, MaterialLibraryType::music, true);
    if (self)
        addMusic(paths);
}

void ProgramSettingsDialog::addLibraryImages()
{
    QPointer<ProgramSettingsDialog> self(this);
    const QStringList paths = m_services.pickFromLibrary
                                  ? m_services.pickFromLibrary(this, MaterialLibraryType::image)
                                  : showMaterialLibraryPicker(this, {MaterialLibraryType::image}, MaterialLibraryType::image, true);
    if (self)
        addImages(paths);
}

// This toggles: clicking the track that is playing stops it. Any other source first stops the
// current preview and then starts a new player.
void ProgramSettingsDialog::previewTrack(const QString &source)
{
    if (source == m_previewedTrack && m_player) {
        stopPreview();
        return;
    }
    stopPreview();
    try {
        // Without an asset repository, the source string is used directly as the file path.
        const QString path = m_services.assets ? m_services.assets->resolveAssetPath(source) : source;
        MediaPlayerOptions options;
        // Preview is audio only, so no video output is created.
        options.video = MediaVideoOutput::none;
        std::unique_ptr<AbstractMediaPlayer> player =
            m_services.playerFactory ? m_services.playerFactory(options) : createMediaPlayer(options);
        // The raw pointer lets each handler tell whether the signal still comes from the current
        // player. Signals from a player that has since been replaced or stopped are ignored.
        AbstractMediaPlayer *raw = player.get();
        // At the end of a track, the player stays in m_player. Clearing m_previewedTrack and
        // rebuilding is enough to turn the button back to play, and the next preview or stop
        // disposes of the player.
        connect(raw, &AbstractMediaPlayer::endOfFile, this, [this, raw] {
            if (!m_closed && m_player.get() == raw) {
                m_previewedTrack.clear();
                rebuild();
            }
        });
        connect(raw, &AbstractMediaPlayer::errorOccurred, this, [this, raw](const QString &message) {
            if (m_player.get() != raw)
                return;
            AppToast::show(QStringLiteral("试听失败：") + message);
            // The failed player goes later: this runs inside its own signal.
            m_player.release()->deleteLater();
            if (!m_closed) {
                m_previewedTrack.clear();
                rebuild();
            }
        });
        // The player is installed before open(). That way a signal emitted during opening already
        // matches m_player.get() == raw.
        m_player = std::move(player);
        m_previewedTrack = source;
        raw->open(path, true);
    } catch (...) {
        AppToast::show(QStringLiteral("试听失败：") + describeCurrentException());
    }
    // The rebuild shows the stop icon on the track now playing, or clears it after a failure.
    if (!m_closed)
        rebuild();
}

// The player is moved out before stop(), so m_player is already null. Any endOfFile or
// errorOccurred raised during stopping then fails the raw-pointer check and is ignored.
void ProgramSettingsDialog::stopPreview()
{
    std::unique_ptr<AbstractMediaPlayer> player = std::move(m_player);
    if (!m_closed)
        m_previewedTrack.clear();
    if (!player)
        return;
    try {
        // Errors from stopping are swallowed so that switching tracks and closing still go on.
        player->stop();
    } catch (...) {
    }
    // The player is destroyed before the rebuild, so the rebuilt rows see no player.
    player.reset();
    if (!m_closed)
        rebuild();
}

// ---- Save ----

void ProgramSettingsDialog::save()
{
    // Collects the ids of the pages that exist now, to check schedule targets against them.
    QStringList ids;
    for (const PagePtr &page : m_services.projects.pages())
        ids << page->id;
    AppSettings stored = m_draft;
    // A rule whose target page is gone loses its target, and empty targets are left as they are.
    // For example, a rule aimed at "p3" when only p1 and p2 exist is cleared.
    for (ScheduleRule &rule : stored.scheduleRules) {
        if (!rule.targetPageId.isEmpty() && !ids.contains(rule.targetPageId))
            rule.targetPageId.clear();
    }
    // The draft keeps the cleaned rules as well, so draft() matches what was stored.
    m_draft = stored;
    try {
        // The editor is told only when updateProgramSettings returns true and an editor was
        // supplied.
        if (m_services.projects.updateProgramSettings(stored) && m_services.editor)
            m_services.editor->markChanged();
    } catch (...) {
        AppToast::showError(QStringLiteral("保存节目设置失败: ") + describeCurrentException());
    }
    // The device's own setting, written and applied at once (start-up reads only this one).
    if (m_services.setLaunchAtStartup) {
        try {
            m_services.setLaunchAtStartup(stored.launchAtStartup);
        } catch (...) {
            AppToast::showError(QStringLiteral("设置开机自启失败: ") + describeCurrentException());
        }
    }
    // Save always accepts, even after either write failed.
    accept();
}

// ---- Layout ----

void ProgramSettingsDialog::rebuild()
{
    // The scroll position is read before the body is replaced and restored at the end, so an edit
    // does not jump the view to the top.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The body is created without a parent; setWidget() makes the scroll area its owner.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("settingsBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(16);
    column->addWidget(buildMusicSection());
    column->addWidget(buildPlaybackSection());
    column->addWidget(buildTransitionSection());
    column->addWidget(buildFeedbackSection());
    column->addStretch(1);
    // The old body may be the sender of the edit that is being handled.
    if (QWidget *old = m_scroll->takeWidget()) {
        // Hiding removes it from view at once, while the deletion waits for the event loop.
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(body);
    // m_body is a QPointer, so body() returns null once that widget is deleted.
    m_body = body;
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget *ProgramSettingsDialog::buildMusicSection()
{
    QList<QWidget *> rows;
    rows << new PropertySwitch(QStringLiteral("启用背景音乐"), m_draft.backgroundMusicEnabled,
                               [this](bool on) { edit([on](AppSettings &s) { s.backgroundMusicEnabled = on; }); });
    auto *addLocal = new QPushButton(appIcon(AppIconGlyph::add), QStringLiteral("添加音乐"));
    addLocal->setObjectName(QStringLiteral("addMusic"));
    // The pointer converts to bool: with no asset repository, the local import button is disabled.
    addLocal->setEnabled(m_services.assets);
    connect(addLocal, &QPushButton::clicked, this, [this] { runGuarded(QStringLiteral("添加音乐失败: "), [this] { addLocalMusic(); }); });
    auto *addLibrary = new QPushButton(appIcon(AppIconGlyph::photoLibrary), QStringLiteral("从素材库选择"));
    addLibrary->setObjectName(QStringLiteral("libraryMusic"));
    connect(addLibrary, &QPushButton::clicked, this, [this] { runGuarded(QStringLiteral("选择素材失败: "), [this] { addLibraryMusic(); }); });
    rows << row({addLocal, addLibrary}, nullptr);

    for (int i = 0; i < m_draft.backgroundMusicSources.size(); ++i) {
        // The source is copied so that the preview lambda owns its own string.
        const QString source = m_draft.backgroundMusicSources[i];
        auto *title = new QLabel(QStringLiteral("曲目 %1").arg(i + 1));
        // A row counts as playing only when it is the previewed source and the player still
        // exists. After end of file the name is cleared, so the row falls back to play.
        const bool playing = source == m_previewedTrack && m_player;
        QToolButton *preview = iconButton(playing ? AppIconGlyph::stop : AppIconGlyph::playArrow, QStringLiteral("试听"), nullptr);
        preview->setObjectName(QStringLiteral("previewTrack%1").arg(i));
        connect(preview, &QToolButton::clicked, this, [this, source] { previewTrack(source); });
        QToolButton *remove = iconButton(AppIconGlyph::trashCan, QStringLiteral("删除"), nullptr);
        remove->setObjectName(QStringLiteral("removeTrack%1").arg(i));
        // Removal is by index, so duplicates are removed one position at a time. The bounds check
        // guards against a list that is shorter than when the button was built.
        connect(remove, &QToolButton::clicked, this, [this, i] {
            edit([i](AppSettings &s) {
                if (i < s.backgroundMusicSources.size())
                    s.backgroundMusicSources.removeAt(i);
            });
        });
        QWidget *line = row({title, preview, remove}, nullptr);
        line->setObjectName(QStringLiteral("trackRow"));
        rows << line;
    }

    // The first segment means loop; choosing the second stores shuffle.
    QWidget *mode = segments(QStringLiteral("循环"), QStringLiteral("随机"), m_draft.musicPlayMode == MusicPlayMode::loop,
                             [this](bool loop) {
                                 edit([loop](AppSettings &s) { s.musicPlayMode = loop ? MusicPlayMode::loop : MusicPlayMode::shuffle; });
                             }, nullptr);
    auto *volumeIcon = new QLabel;
    volumeIcon->setPixmap(appIcon(AppIconGlyph::equalizer).pixmap(18, 18));
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("volumeSlider"));
    slider->setRange(0, 100);
    slider->setFixedWidth(200);
    // musicVolume is a 0–1 fraction shown as a rounded percentage; for example, 0.257 becomes 25.7
    // and rounds to 26.
    const int percent = int(std::lround(m_draft.musicVolume * 100));
    slider->setValue(percent);
    auto *percentLabel = new QLabel(QStringLiteral("%1%").arg(percent));
    percentLabel->setObjectName(QStringLiteral("volumeLabel"));
    // While dragging only the label follows; the draft takes the value on release or a click.
    connect(slider, &QSlider::valueChanged, percentLabel, [percentLabel](int v) { percentLabel->setText(QStringLiteral("%1%").arg(v)); });
    // Keyboard steps and clicks on the groove commit at once. During a drag they are skipped,
    // because edit() would rebuild the body and replace the slider being dragged.
    connect(slider, &QSlider::valueChanged, this, [this, slider](int v) {
        if (!slider->isSliderDown())
            edit([v](AppSettings &s) { s.musicVolume = v / 100.0; });
    });
    connect(slider, &QSlider::sliderReleased, this, [this, slider] {
        const int v = slider->value();
        edit([v](AppSettings &s) { s.musicVolume = v / 100.0; });
    });
    rows << row({mode, volumeIcon, slider, percentLabel}, nullptr);
    return sectionCard(AppIconGlyph::musicNote, QStringLiteral("背景音乐"), rows, nullptr);
}

QWidget *ProgramSettingsDialog::buildScreensaverCard()
{
    QList<QWidget *> rows;
    // The interval is bounded to between 1 and 3600 seconds.
    auto *interval = new NumberStepper(QStringLiteral("轮播间隔（秒）"), m_draft.screensaverIntervalSeconds, 1, 3600,
                                       [this](int v) { edit([v](AppSettings &s) { s.screensaverIntervalSeconds = v; }); });
    interval->setObjectName(QStringLiteral("screensaverInterval"));
    auto *addLocal = new QPushButton(appIcon(AppIconGlyph::add), QStringLiteral("添加图片"));
    addLocal->setObjectName(QStringLiteral("addImages"));
    addLocal->setEnabled(m_services.assets);
    connect(addLocal, &QPushButton::clicked, this, [this] { runGuarded(QStringLiteral("添加图片失败: "), [this] { addLocalImages(); }); });
    auto *addLibrary = new QPushButton(appIcon(AppIconGlyph::photoLibrary), QStringLiteral("从素材库选择"));
    addLibrary->setObjectName(QStringLiteral("libraryImages"));
    connect(addLibrary, &QPushButton::clicked, this, [this] { runGuarded(QStringLiteral("选择素材失败: "), [this] { addLibraryImages(); }); });
    rows << row({interval, addLocal, addLibrary}, nullptr);

    auto *fit = new PropertyDropdown(QStringLiteral("缩放模式"), QVariant(int(m_draft.screensaverFit)),
                                     enumOptions<ComponentFit>({{ComponentFit::fill, "拉伸"},
                                                                {ComponentFit::contain, "适应"},
                                                                {ComponentFit::cover, "覆盖"},
                                                                {ComponentFit::none, "原始"}}),
                                     [this](const QVariant &v) { edit([v](AppSettings &s) { s.screensaverFit = ComponentFit(v.toInt()); }); });
    fit->setObjectName(QStringLiteral("screensaverFit"));
    rows << fit;

    int position = 0;
    // position counts only listed images, so the labels and the removeImage names skip over video
    // sources.
    for (const QString &source : m_draft.screensaverSources) {
        if (MediaService::detectKind(source) == MediaKind::video)
            continue; // kept in the settings, not listed
        ++position;
        auto *title = new QLabel(QStringLiteral("图片 %1").arg(position));
        QToolButton *remove = iconButton(AppIconGlyph::trashCan, QStringLiteral("删除"), nullptr);
        remove->setObjectName(QStringLiteral("removeImage%1").arg(position - 1));
        connect(remove, &QToolButton::clicked, this, [this, source] {
            // removeOne drops the first equal entry, so with duplicate paths any of their buttons
            // removes the earliest copy.
            edit([&source](AppSettings &s) { s.screensaverSources.removeOne(source); });
        });
        QWidget *line = row({title, remove}, nullptr);
        line->setObjectName(QStringLiteral("imageRow"));
        rows << line;
    }
    auto *preview = new QPushButton(appIcon(AppIconGlyph::slideshow), QStringLiteral("立即预览屏保"));
    preview->setObjectName(QStringLiteral("previewScreensaver"));
    // Preview needs the previewScreensaver callback; without it the button stays disabled.
    preview->setEnabled(bool(m_services.previewScreensaver));
    connect(preview, &QPushButton::clicked, this, [this] {
        // The preview uses the unsaved draft, so changes can be tried before saving.
        runGuarded(QStringLiteral("预览屏保失败: "), [this] { m_services.previewScreensaver(this, m_draft); });
    });
    rows << row({preview}, nullptr);
    return sectionCard(AppIconGlyph::wallpaper, QStringLiteral("屏保（全屏图片轮播）"), rows, nullptr);
}

QWidget *ProgramSettingsDialog::buildPlaybackSection()
{
    QList<QWidget *> rows;
    rows << buildScreensaverCard();

    rows << numberedTitle(1, QStringLiteral("无人触摸自动返回"), nullptr);
    auto *idle = new PropertySwitch(QStringLiteral("启用自动返回"), m_draft.idleReturnEnabled,
                                    [this](bool on) { setIdleReturnEnabled(on); });
    idle->setObjectName(QStringLiteral("idleReturnSwitch"));
    rows << idle;
    // The timeout, target and library button appear only while idle return is on.
    if (m_draft.idleReturnEnabled) {
        // The idle timeout is bounded to between 1 and 1440 minutes.
        auto *timeout = new NumberStepper(QStringLiteral("空闲时长（分钟）"), m_draft.idleReturnTimeoutMinutes, 1, 1440,
                                          [this](int v) { edit([v](AppSettings &s) { s.idleReturnTimeoutMinutes = v; }); });
        timeout->setObjectName(QStringLiteral("idleTimeout"));
        QWidget *target = segments(QStringLiteral("首页"), QStringLiteral("屏保"),
                                   m_draft.idleReturnTarget == IdleReturnTarget::home, [this](bool home) {
                                       edit([home](AppSettings &s) {
                                           s.idleReturnTarget = home ? IdleReturnTarget::home : IdleReturnTarget::screensaver;
                                       });
                                   }, nullptr);
        // This adds to the same screensaverSources list as the screensaver card's library button.
        auto *library = new QPushButton(appIcon(AppIconGlyph::photoLibrary), QStringLiteral("从素材库选择"));
        library->setObjectName(QStringLiteral("idleLibraryImages"));
        connect(library, &QPushButton::clicked, this, [this] { runGuarded(QStringLiteral("选择素材失败: "), [this] { addLibraryImages(); }); });
        rows << row({timeout, target, library}, nullptr);
    }

    rows << numberedTitle(2, QStringLiteral("自动轮播画面"), nullptr);
    auto *rotate = new PropertySwitch(QStringLiteral("自动轮播页面"), m_draft.autoRotateEnabled,
                                      [this](bool on) { setAutoRotateEnabled(on); });
    rotate->setObjectName(QStringLiteral("autoRotateSwitch"));
    rows << rotate;
    // 0 is allowed here and means each page's own duration. The stepper is shown whether or not
    // rotation is on.
    auto *interval = new NumberStepper(QStringLiteral("轮播时长（秒，0=按每页设置）"), m_draft.autoRotateIntervalSeconds, 0, 3600,
                                       [this](int v) { edit([v](AppSettings &s) { s.autoRotateIntervalSeconds = v; }); });
    interval->setObjectName(QStringLiteral("autoRotateInterval"));
    rows << row({interval}, nullptr);

    rows << numberedTitle(3, QStringLiteral("定时排程"), nullptr);
    auto *schedule = new PropertySwitch(QStringLiteral("启用排程"), m_draft.scheduleEnabled,
                                        [this](bool on) { setScheduleEnabled(on); });
    schedule->setObjectName(QStringLiteral("scheduleSwitch"));
    rows << schedule;
    auto *subtitle = new QLabel(m_draft.scheduleEnabled ? QStringLiteral("展示模式每分钟检查一次")
                                                        : QStringLiteral("关闭后所有排程规则不生效"));
    subtitle->setObjectName(QStringLiteral("scheduleSubtitle"));
    rows << subtitle;
    if (m_draft.scheduleEnabled) {
        // Rule targets are offered from the program's current pages, as id and name.
        ScheduleRulesEditor::PageChoices pages;
        for (const PagePtr &page : m_services.projects.pages())
            pages.append({page->id, page->name});
        auto *rules = new ScheduleRulesEditor(m_draft.scheduleRules, pages,
                                              [this](const std::vector<ScheduleRule> &next) { setScheduleRules(next); });
        rules->setObjectName(QStringLiteral("scheduleRules"));
        rows << rules;
    }

    // The switch appears only when a writer is supplied. Its initial value is the device setting
    // copied in the constructor.
    if (m_services.setLaunchAtStartup) {
        auto *launch = new PropertySwitch(QStringLiteral("开机自启"), m_draft.launchAtStartup, [this](bool on) {
            edit([on](AppSettings &s) { s.launchAtStartup = on; });
        });
        launch->setObjectName(QStringLiteral("launchAtStartupSwitch"));
        rows << launch;
    }
    return sectionCard(AppIconGlyph::touchApp, QStringLiteral("播放控制"), rows, nullptr);
}

QWidget *ProgramSettingsDialog::buildTransitionSection()
{
    auto *effect = new PropertyDropdown(
        QStringLiteral("默认切换效果"), QVariant(int(m_draft.pageTransitionEffect)),
        enumOptions<PageTransitionEffect>({{PageTransitionEffect::none, "无动画"},
                                           {PageTransitionEffect::fade, "淡入淡出"},
                                           {PageTransitionEffect::slideLeft, "向左滑入"},
                                           {PageTransitionEffect::slideRight, "向右滑入"},
                                           {PageTransitionEffect::slideUp, "向上滑入"},
                                           {PageTransitionEffect::slideDown, "向下滑入"},
                                           {PageTransitionEffect::scale, "缩放淡入"},
                                           {PageTransitionEffect::rotate, "旋转进入"}}),
        [this](const QVariant &v) { edit([v](AppSettings &s) { s.pageTransitionEffect = PageTransitionEffect(v.toInt()); }); });
    effect->setObjectName(QStringLiteral("transitionEffect"));
    return sectionCard(AppIconGlyph::autoAwesome, QStringLiteral("页面切换效果"), {effect}, nullptr);
}

QWidget *ProgramSettingsDialog::buildFeedbackSection()
{
    QList<QWidget *> rows;
    auto *enabled = new PropertySwitch(QStringLiteral("按钮点击提示音"), m_draft.touchFeedbackEnabled,
                                       [this](bool on) { edit([on](AppSettings &s) { s.touchFeedbackEnabled = on; }); });
    enabled->setObjectName(QStringLiteral("touchFeedbackSwitch"));
    rows << enabled;
    rows << new QLabel(QStringLiteral("点击按钮时播放提示音并显示涟漪"));
    // The sound choice and its preview appear only while touch feedback is on.
    if (m_draft.touchFeedbackEnabled) {
        auto *sound = new PropertyDropdown(
            QStringLiteral("提示音类型"), QVariant(int(m_draft.touchFeedbackSound)),
            enumOptions<FeedbackSoundType>({{FeedbackSoundType::click, "点击声"},
                                            {FeedbackSoundType::pop, "弹出声"},
                                            {FeedbackSoundType::ding, "清脆叮声"},
                                            {FeedbackSoundType::tick, "滴答声"},
                                            {FeedbackSoundType::chime, "风铃声"},
                                            {FeedbackSoundType::whoosh, "嗖声"},
                                            {FeedbackSoundType::success, "成功提示"}}),
            [this](const QVariant &v) { edit([v](AppSettings &s) { s.touchFeedbackSound = FeedbackSoundType(v.toInt()); }); });
        sound->setObjectName(QStringLiteral("feedbackSound"));
        QToolButton *listen = iconButton(AppIconGlyph::playArrow, QStringLiteral("试听"), nullptr);
        listen->setObjectName(QStringLiteral("previewFeedback"));
        // This plays the draft's sound, so an unsaved choice can be heard.
        connect(listen, &QToolButton::clicked, this, [this] { FeedbackSound::preview(m_draft.touchFeedbackSound); });
        QWidget *line = row({sound, listen}, nullptr);
        // row() always builds a QHBoxLayout, so the cast holds. Stretch 1 at index 0 lets the
        // dropdown share the spare width with the stretch that row() adds at the end.
        static_cast<QHBoxLayout *>(line->layout())->setStretch(0, 1);
        rows << line;
    }
    return sectionCard(AppIconGlyph::touchApp, QStringLiteral("触摸反馈"), rows, nullptr);
}

} // namespace orv
