/*
 * Builds the widgets of the appearance and system cards: theme choice, storage location, version,
 * edit password and exit. Each builder makes a zero-margin container, lays out its rows and
 * buttons, and defines a show closure. That closure reads the current state from the services,
 * refreshes the labels and is connected to the signals that report changes to that state. Clicks
 * go to SystemSettingsFlows, which does the work and emits the signals that run show again. The
 * closures keep references to the services and flows, so these must outlive the returned widgets.
 */
#include "settings/system_tab_sections.h"

#include "controllers/settings_controller.h"
#include "core/services/storage_service.h"
#include "core/ui/app_icons.h"
#include "settings/settings_page_state.h"
#include "settings/settings_style.h"
#include "settings/system_settings_flows.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// Icon, title (and an optional line below it), and a value at the end.
struct TitleRow
{
    QHBoxLayout *layout;
    // Set only when the row is made with a line below; otherwise null.
    QLabel *below = nullptr;
    QLabel *value;
};

// Title and optional line stack in a column that takes the row's stretch, pushing the value label
// to the end of the row.
TitleRow addTitleRow(QVBoxLayout *into, QWidget *parent, AppIconGlyph glyph, const QString &title,
                     bool withLineBelow = false)
{
    auto *row = new QHBoxLayout;
    auto *icon = new QLabel(parent);
    // followTheme repaints the icon in the primary colour, at 22 by 22 pixels.
    followTheme(icon, [icon, glyph] { icon->setPixmap(appIcon(glyph, settingsColors().primary).pixmap(22, 22)); });
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(new QLabel(title, parent));
    TitleRow result{row, nullptr, nullptr};
    if (withLineBelow) {
        // Starts empty; the caller fills it.
        result.below = settingsNote(parent, QString());
        texts->addWidget(result.below);
    }
    row->addLayout(texts, 1);
    result.value = new QLabel(parent);
    row->addWidget(result.value, 0, Qt::AlignVCenter);
    into->addLayout(row);
    return result;
}

// The label's text in the primary or the secondary colour.
void setTextColor(QLabel *label, bool primary)
{
    const ColorScheme colors = settingsColors();
    // Used by the storage section: primary for a custom path, onSurfaceVariant for the default
    // one.
    label->setStyleSheet(QStringLiteral("color: %1;").arg((primary ? colors.primary : colors.onSurfaceVariant).name()));
}

// Returns the widget and hands its layout back through the reference parameter.
QWidget *container(QWidget *parent, QVBoxLayout *&layout)
{
    auto *widget = new QWidget(parent);
    layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    return widget;
}

} // namespace

QWidget *buildThemeSection(SettingsController &settings, SystemSettingsFlows &flows, QWidget *parent)
{
    QVBoxLayout *layout = nullptr;
    QWidget *widget = container(parent, layout);
    widget->setObjectName(QStringLiteral("themeSection"));
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    // Exclusive, so checking one segment unchecks the others. Each button's id is the integer
    // value of its preference, which lets idClicked map back to AppThemePreference.
    auto *group = new QButtonGroup(widget);
    group->setExclusive(true);
    const struct
    {
        AppThemePreference preference;
        AppIconGlyph glyph;
        const char16_t *text;
    } segments[] = {
        {AppThemePreference::dark, AppIconGlyph::darkMode, u"深色"},
        {AppThemePreference::light, AppIconGlyph::lightMode, u"浅色"},
        {AppThemePreference::system, AppIconGlyph::brightnessAuto, u"跟随系统"},
    };
    for (const auto &segment : segments) {
        auto *b = new QPushButton(QString::fromUtf16(segment.text), widget);
        b->setAutoDefault(false);
        b->setCheckable(true);
        group->addButton(b, int(segment.preference));
        row->addWidget(b, 1);
    }
    layout->addLayout(row);
    // The glyphs are copied into the closure because segments is a local array. The loop relies on
    // buttons() listing the buttons in the order they were added, which matches the glyph order.
    followTheme(widget, [group, glyphs = QList<AppIconGlyph>{segments[0].glyph, segments[1].glyph, segments[2].glyph}] {
        const ColorScheme colors = settingsColors();
        const QString style = QStringLiteral(
            "QPushButton { border: 1px solid %1; padding: 8px 14px; color: %2; background: transparent; }"
            "QPushButton:checked { background: %3; color: %4; }")
            .arg(colors.outline.name(), colors.onSurface.name(), colors.secondaryContainer.name(),
                 colors.onSecondaryContainer.name());
        for (int i = 0; i < glyphs.size(); ++i) {
            QAbstractButton *b = group->buttons().at(i);
            b->setStyleSheet(style);
            b->setIcon(appIcon(glyphs.at(i), colors.onSurface));
        }
    });
    // Checks the button whose id is the stored preference; a stored value with no button leaves
    // the checks as they are.
    auto show = [group, &settings] {
        if (QAbstractButton *b = group->button(int(settings.settings()->themePreference)))
            b->setChecked(true);
    };
    show();
    QObject::connect(group, &QButtonGroup::idClicked, widget, [&flows, show](int id) {
        flows.chooseTheme(AppThemePreference(id));
        show(); // a failed save leaves the previous theme selected
    });
    // Any settings change, including one made elsewhere, reselects the stored theme.
    QObject::connect(&settings, &SettingsController::settingsChanged, widget, show);
    return widget;
}

QWidget *buildStorageSection(StorageService &storage, SettingsController &settings,
                             SystemSettingsFlows &flows, QWidget *parent)
{
    QVBoxLayout *layout = nullptr;
    QWidget *widget = container(parent, layout);
    widget->setObjectName(QStringLiteral("storageSection"));
    // The line below holds the root path; the value label shows default or custom.
    TitleRow title = addTitleRow(layout, widget, AppIconGlyph::folder, QStringLiteral("素材与节目目录"), true);
    title.below->setObjectName(QStringLiteral("storageRoot"));
    title.value->setObjectName(QStringLiteral("storageKind"));
    auto *buttons = new QHBoxLayout;
    QPushButton *change = settingsButton(widget, QStringLiteral("更改存储路径"), SettingsButtonKind::outlined,
                                         AppIconGlyph::driveFileMove);
    QPushButton *reset = settingsButton(widget, QStringLiteral("恢复默认"), SettingsButtonKind::text,
                                        AppIconGlyph::restartAlt);
    buttons->addWidget(change, 1);
    buttons->addWidget(reset, 1);
    layout->addLayout(buttons);
    layout->addWidget(settingsNote(widget,
        QStringLiteral("默认路径：Windows 为 D:\\orvdata，Android 为 /storage/emulated/0/orvdata，"
                       "Linux 为文档目录/orvdata。更改后数据自动迁移，重启后继续使用新路径。")));
    auto show = [&storage, &settings, &flows, title, change, reset] {
        // While storage is not set up, root() is empty and a placeholder text shows instead.
        const QString root = storage.root().value_or(QStringLiteral("（存储未初始化）"));
        title.below->setText(root);
        title.below->setToolTip(root);
        // Caps the wrapped path at two lines: with a line spacing of 15 pixels the label is at
        // most 32 pixels tall. The tooltip keeps the full path.
        title.below->setMaximumHeight(title.below->fontMetrics().lineSpacing() * 2 + 2);
        // Custom means a path is stored in the settings, whatever root() returns.
        const bool custom = settings.settings()->storagePath.has_value();
        title.value->setText(custom ? QStringLiteral("自定义") : QStringLiteral("默认"));
        setTextColor(title.value, custom);
        // Both buttons are off while a move runs; busyChanged runs show again when the move starts
        // and when it ends.
        change->setEnabled(!flows.storageMoveRunning());
        reset->setEnabled(!flows.storageMoveRunning());
    };
    // Goes through followTheme because show also sets a colour through setTextColor.
    followTheme(widget, show);
    QObject::connect(change, &QPushButton::clicked, widget, [&flows] { flows.changeStoragePath(); });
    QObject::connect(reset, &QPushButton::clicked, widget, [&flows] { flows.resetStoragePath(); });
    QObject::connect(&flows, &SystemSettingsFlows::storageChanged, widget, show);
    QObject::connect(&flows, &SystemSettingsFlows::busyChanged, widget, show);
    return widget;
}

QWidget *buildVersionSection(SettingsPageState &state, SystemSettingsFlows &flows, QWidget *parent)
{
    QVBoxLayout *layout = nullptr;
    QWidget *widget = container(parent, layout);
    widget->setObjectName(QStringLiteral("versionSection"));
    TitleRow title = addTitleRow(layout, widget, AppIconGlyph::infoOutline, QStringLiteral("软件版本"));
    title.value->setObjectName(QStringLiteral("versionText"));
    QLabel *value = title.value;
    // With the state's defaults the text reads 1.0.0 (1); versionChanged rewrites it.
    auto show = [&state, value] {
        value->setText(state.versionText() + QStringLiteral(" (") + state.buildNumberText() + QStringLiteral(")"));
    };
    show();
    QObject::connect(&state, &SettingsPageState::versionChanged, widget, show);
    QPushButton *check = settingsButton(widget, QStringLiteral("检查更新"), SettingsButtonKind::outlined,
                                        AppIconGlyph::systemUpdate);
    layout->addWidget(check);
    QObject::connect(check, &QPushButton::clicked, widget, [&flows] { flows.checkUpgrade(); });
    return widget;
}

QWidget *buildPasswordSection(SettingsController &settings, SystemSettingsFlows &flows, QWidget *parent)
{
    QVBoxLayout *layout = nullptr;
    QWidget *widget = container(parent, layout);
    widget->setObjectName(QStringLiteral("passwordSection"));
    TitleRow title = addTitleRow(layout, widget, AppIconGlyph::lock, QStringLiteral("编辑模式密码"));
    title.value->setObjectName(QStringLiteral("passwordState"));
    auto *buttons = new QHBoxLayout;
    // Starts without text; show labels it set or change, depending on whether a password is
    // stored.
    QPushButton *set = settingsButton(widget, QString(), SettingsButtonKind::outlined, AppIconGlyph::password);
    QPushButton *clear = settingsButton(widget, QStringLiteral("清除密码"), SettingsButtonKind::text,
                                        AppIconGlyph::lockOpen);
    buttons->addWidget(set, 1);
    buttons->addWidget(clear, 1);
    layout->addLayout(buttons);
    layout->addWidget(settingsNote(
        widget, QStringLiteral("提示：长按页面右上角 3 秒进入编辑模式，设置密码后需输入密码验证。")));
    // Clear is hidden while no password is stored, so clearing is offered only when there is a
    // password to clear.
    auto show = [&settings, title, set, clear] {
        const bool has = settings.hasPassword();
        title.value->setText(has ? QStringLiteral("已设置") : QStringLiteral("未设置"));
        set->setText(has ? QStringLiteral("修改密码") : QStringLiteral("设置密码"));
        clear->setVisible(has);
    };
    show();
    // Reads the stored state at click time and picks change (which verifies the current password
    // first) or set.
    QObject::connect(set, &QPushButton::clicked, widget, [&settings, &flows] {
        if (settings.hasPassword())
            flows.changePassword();
        else
            flows.setPassword();
    });
    QObject::connect(clear, &QPushButton::clicked, widget, [&flows] { flows.clearPassword(); });
    // A saved or cleared password arrives as settingsChanged and relabels the section.
    QObject::connect(&settings, &SettingsController::settingsChanged, widget, show);
    return widget;
}

QWidget *buildExitSection(SystemSettingsFlows &flows, QWidget *parent)
{
    QVBoxLayout *layout = nullptr;
    QWidget *widget = container(parent, layout);
    widget->setObjectName(QStringLiteral("exitSection"));
    layout->addWidget(settingsNote(widget, QStringLiteral("关闭本设备上的软件，关闭后需手动重新启动。")));
    QPushButton *exit = settingsButton(widget, QStringLiteral("退出软件"), SettingsButtonKind::danger,
                                       AppIconGlyph::powerSettingsNew);
    exit->setObjectName(QStringLiteral("exitButton"));
    layout->addWidget(exit);
    // The button only asks; confirmExitApp shows the confirmation and exits.
    QObject::connect(exit, &QPushButton::clicked, widget, [&flows] { flows.confirmExitApp(); });
    return widget;
}

} // namespace orv
