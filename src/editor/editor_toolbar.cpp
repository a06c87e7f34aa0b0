/*
 * Builds the editor's top bar and keeps its controls in step with the controllers. The constructor
 * lays out, left to right: logo and title, an exclusive landscape/portrait switch, grid, undo,
 * redo and program-settings buttons, and a save-status label. After a stretch come preview, save
 * (with a spinner inside it), settings and exit. Page actions arrive in EditorToolbarActions and
 * are bound once. Controller signals for orientation, settings, undo/redo availability, save
 * status and saving each call a refresh method, and the constructor runs all five refreshes at its
 * end so the bar matches before any signal arrives.
 */
#include "editor/editor_toolbar.h"

#include "controllers/editor_controller.h"
#include "controllers/geometry_commands.h"
#include "controllers/settings_controller.h"
#include "core/debug_print.h"
#include "core/material_library/asset_manifest.h"
#include "core/ui/app_icons.h"
#include "models/errors/app_exception.h"
#include "widgets/common/app_toast.h"
#include "widgets/component_system/views/web/busy_indicator.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

namespace orv {

namespace {

// Logical side of the logo box, used for both the label's fixed size and the drawing.
constexpr int kLogoSide = 40;
// ARGB colours that saveStatusColor hands out for its three groups of save states.
constexpr QRgb kGreenAccent = 0xFF69F0AE;
constexpr QRgb kAmber = 0xFFFFC107;
constexpr QRgb kRedAccent = 0xFFFF5252;

QToolButton *iconButton(AppIconGlyph glyph, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(appIcon(glyph));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    // NoFocus means clicking a toolbar button leaves keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QWidget *verticalDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setForegroundRole(QPalette::Mid);
    line->setFixedSize(1, 28);
    return line;
}

// The application's logo in a rounded box; the logo's own box when the asset is missing.
QPixmap logoPixmap(const QPalette &palette)
{
    // The pixmap is allocated in device pixels and tagged with the ratio, so at a ratio of 2 the
    // 40-unit box holds 80×80 pixels and draws sharply; without an application object the ratio is
    // 1.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap box(QSize(kLogoSide, kLogoSide) * ratio);
    box.setDevicePixelRatio(ratio);
    box.fill(Qt::transparent);
    QPainter painter(&box);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, kLogoSide, kLogoSide), 8, 8);
    // The rounded clip applies to both the logo image and the fallback fill.
    painter.setClipPath(rounded);
    QImage logo;
    // A throwing read is only logged; the image then stays null, as it also does for data it
    // cannot decode, and the fallback is drawn.
    try {
        logo.loadFromData(AssetManifest::bundled()->read(QString::fromLatin1(EditorToolbar::kLogoAsset)));
    } catch (const std::exception &e) {
        debugPrint(QStringLiteral("编辑器标志读取失败: ") + describeException(e));
    }
    if (logo.isNull()) {
        // Fallback: a highlight-coloured square with the app glyph in the highlighted-text colour.
        painter.fillRect(QRectF(0, 0, kLogoSide, kLogoSide), palette.color(QPalette::Highlight));
        paintAppIcon(painter, QRectF(0, 0, kLogoSide, kLogoSide), AppIconGlyph::touchApp, 26,
                     palette.color(QPalette::HighlightedText));
    } else {
        painter.drawImage(QRectF(0, 0, kLogoSide, kLogoSide), logo);
    }
    return box;
}

} // namespace

EditorToolbar::EditorToolbar(EditorController &editor, GeometryCommands &geometry,
                             SettingsController &settings, EditorToolbarActions actions,
                             ClockSource *clock, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_geometry(geometry), m_settingsController(settings),
      m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("editorToolbar"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 12, 0);
    row->setSpacing(8);

    m_logo = new QLabel(this);
    m_logo->setFixedSize(kLogoSide, kLogoSide);
    m_logo->setPixmap(logoPixmap(palette()));
    row->addWidget(m_logo);
    auto *title = new QLabel(QStringLiteral("KestrumOrvanta编辑器"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setBold(true);
    title->setFont(titleFont);
    row->addWidget(title);
    row->addSpacing(8);
    row->addWidget(verticalDivider(this));
    row->addSpacing(8);

    // Orientation switch: two segments, the one of the editor's orientation checked.
    auto *segments = new QButtonGroup(this);
    segments->setExclusive(true);
    // Each segment is a checkable button in the exclusive group, so checking one unchecks the
    // other.
    const auto segment = [&](AppIconGlyph glyph, const QString &text, DesignOrientation value) {
        auto *button = new QToolButton(this);
        button->setIcon(appIcon(glyph));
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setObjectName(QStringLiteral("orientationSegment"));
        button->setStyleSheet(QStringLiteral(
            "QToolButton#orientationSegment { border: 1px solid palette(mid); border-radius: 6px; padding: 4px 10px; }"
            "QToolButton#orientationSegment:checked { background: palette(highlight); color: palette(highlighted-text); }"));
        segments->addButton(button);
        connect(button, &QToolButton::clicked, this, [this, value] {
            runGuarded(QStringLiteral("切换方向失败: "), [&] {
                // refreshOrientation runs even when the orientation already had this value and
                // setOrientation is skipped, so the checked segment always matches the controller.
                if (m_geometry.orientation() != value)
                    m_geometry.setOrientation(value);
                refreshOrientation();
            });
        });
        row->addWidget(button);
        return button;
    };
    m_landscape = segment(AppIconGlyph::desktopWindows, QStringLiteral("横屏"), DesignOrientation::landscape);
    m_portrait = segment(AppIconGlyph::phoneAndroid, QStringLiteral("竖屏"), DesignOrientation::portrait);
    row->addSpacing(8);

    // The tooltip starts empty; refreshGrid fills in both the tooltip and the icon.
    m_grid = iconButton(AppIconGlyph::gridOn, QString(), this);
    connect(m_grid, &QToolButton::clicked, this, [this] { toggleGrid(); });
    row->addWidget(m_grid);
    m_undo = iconButton(AppIconGlyph::undo, QStringLiteral("撤销"), this);
    connect(m_undo, &QToolButton::clicked, this,
            [this] { runGuarded(QStringLiteral("撤销失败: "), [this] { m_editor.undo(); }); });
    row->addWidget(m_undo);
    m_redo = iconButton(AppIconGlyph::redo, QStringLiteral("重做"), this);
    connect(m_redo, &QToolButton::clicked, this,
            [this] { runGuarded(QStringLiteral("重做失败: "), [this] { m_editor.redo(); }); });
    row->addWidget(m_redo);
    m_programSettings = iconButton(AppIconGlyph::tune, QStringLiteral("节目设置"), this);
    row->addWidget(m_programSettings);
    row->addStretch(1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("saveStatus"));
    row->addWidget(m_status);
    row->addSpacing(8);

    m_preview = new QPushButton(appIcon(AppIconGlyph::visibility), QStringLiteral("预览"), this);
    m_preview->setObjectName(QStringLiteral("previewButton"));
    m_preview->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_preview);
    m_save = new QPushButton(QStringLiteral("保存"), this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setFocusPolicy(Qt::NoFocus);
    m_save->setStyleSheet(QStringLiteral("QPushButton#saveButton { background: palette(highlight); color: "
                                         "palette(highlighted-text); border-radius: 6px; padding: 6px 14px; }"
                                         "QPushButton#saveButton:disabled { background: palette(mid); }"));
    // The save button gets its own layout so the spinner sits inside it on the left, over the
    // button's face.
    auto *saveRow = new QHBoxLayout(m_save);
    saveRow->setContentsMargins(10, 0, 0, 0);
    // With no clock given, the system clock drives the spinner.
    m_spinner = new BusyIndicator(clock ? *clock : ClockSource::system(), m_save);
    m_spinner->setFixedSize(18, 18);
    m_spinner->hide();
    saveRow->addWidget(m_spinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
    saveRow->addStretch(1);
    row->addWidget(m_save);
    m_settings = iconButton(AppIconGlyph::settings, QStringLiteral("设置"), this);
    row->addWidget(m_settings);
    m_exit = iconButton(AppIconGlyph::logout, QStringLiteral("退出编辑模式"), this);
    row->addWidget(m_exit);

    // The page's actions; a missing one leaves its button disabled.
    const auto bind = [this](QAbstractButton *button, const std::function<void()> &action,
                             const QString &failure) {
        // Enabled only when an action exists. The action is captured by value into the slot, so
        // later changes to m_actions do not affect a connected button.
        button->setEnabled(bool(action));
        if (action) {
            connect(button, &QAbstractButton::clicked, this,
                    [action, failure] { runGuarded(failure, action); });
        }
    };
    bind(m_programSettings, m_actions.openProgramSettings, QStringLiteral("打开节目设置失败: "));
    bind(m_preview, m_actions.preview, QStringLiteral("打开预览失败: "));
    bind(m_save, m_actions.save, QStringLiteral("保存失败: "));
    bind(m_settings, m_actions.openSettings, QStringLiteral("打开设置失败: "));
    bind(m_exit, m_actions.leave, QStringLiteral("退出编辑模式失败: "));

    connect(&m_geometry, &GeometryCommands::orientationChanged, this, [this] { refreshOrientation(); });
    connect(&m_settingsController, &SettingsController::settingsChanged, this, [this] { refreshGrid(); });
    connect(&m_editor, &EditorController::canUndoChanged, this, [this] { refreshHistory(); });
    connect(&m_editor, &EditorController::canRedoChanged, this, [this] { refreshHistory(); });
    connect(&m_editor, &EditorController::saveStatusChanged, this, [this] { refreshStatus(); });
    connect(&m_editor, &EditorController::isSavingChanged, this, [this] { refreshSaving(); });
    refreshOrientation();
    refreshGrid();
    refreshHistory();
    refreshStatus();
    refreshSaving();
}

// Values outside the enum fall through to an empty string; saveStatusColor likewise returns an
// invalid colour.
QString EditorToolbar::saveStatusText(EditorSaveStatus status)
{
    switch (status) {
    case EditorSaveStatus::idle:
        return QStringLiteral("已加载");
    case EditorSaveStatus::scheduled:
        return QStringLiteral("等待自动保存");
    case EditorSaveStatus::saving:
        return QStringLiteral("正在保存");
    case EditorSaveStatus::saved:
        return QStringLiteral("已保存");
    case EditorSaveStatus::error:
        return QStringLiteral("保存失败");
    }
    return {};
}

QColor EditorToolbar::saveStatusColor(EditorSaveStatus status)
{
    switch (status) {
    case EditorSaveStatus::idle:
    case EditorSaveStatus::saved:
        return QColor::fromRgba(kGreenAccent);
    case EditorSaveStatus::scheduled:
    case EditorSaveStatus::saving:
        return QColor::fromRgba(kAmber);
    case EditorSaveStatus::error:
        return QColor::fromRgba(kRedAccent);
    }
    return {};
}

void EditorToolbar::toggleGrid()
{
    // The new value is the inverse of the stored setting. If storing throws, an error toast
    // appears and refreshGrid still shows whatever the settings hold.
    const bool show = !m_settingsController.settings()->editorShowGrid;
    try {
        m_settingsController.setEditorShowGrid(show);
    } catch (const std::exception &e) {
        AppToast::showError(QStringLiteral("保存设置失败：") + describeException(e));
    } catch (...) {
        AppToast::showError(QStringLiteral("保存设置失败"));
    }
    refreshGrid();
}

void EditorToolbar::refreshOrientation()
{
    // Exactly one segment ends up checked: landscape when the orientation is landscape, portrait
    // otherwise.
    const bool landscape = m_geometry.orientation() == DesignOrientation::landscape;
    m_landscape->setChecked(landscape);
    m_portrait->setChecked(!landscape);
}

void EditorToolbar::refreshGrid()
{
    const bool shown = m_settingsController.settings()->editorShowGrid;
    m_grid->setIcon(appIcon(shown ? AppIconGlyph::gridOn : AppIconGlyph::gridOff));
    m_grid->setToolTip(shown ? QStringLiteral("隐藏对齐标尺") : QStringLiteral("显示对齐标尺"));
}

void EditorToolbar::refreshHistory()
{
    m_undo->setEnabled(m_editor.canUndo());
    m_redo->setEnabled(m_editor.canRedo());
}

void EditorToolbar::refreshStatus()
{
    const EditorSaveStatus status = m_editor.saveStatus();
    m_status->setText(saveStatusText(status));
    QPalette palette = m_status->palette();
    // The colour is set both in the palette's WindowText and as a style-sheet colour, both taken
    // from saveStatusColor; for example, the error status gives the red-accent colour.
    palette.setColor(QPalette::WindowText, saveStatusColor(status));
    m_status->setPalette(palette);
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(saveStatusColor(status).name()));
}

void EditorToolbar::refreshSaving()
{
    const bool saving = m_editor.isSaving();
    // Save is disabled while saving and whenever no save action was given, so this never
    // re-enables a button that bind left disabled; the icon is dropped while the spinner shows.
    m_save->setEnabled(!saving && bool(m_actions.save));
    m_save->setIcon(saving ? QIcon() : appIcon(AppIconGlyph::save, QPalette::HighlightedText));
    m_spinner->setVisible(saving);
}

} // namespace orv
