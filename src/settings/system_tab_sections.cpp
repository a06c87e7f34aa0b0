#include "settings/system_tab_sections.h"

#include "controllers/settings_controller.h"
#include "core/services/storage_service.h"
#include "core/ui/app_icons.h"
#include "settings/system_settings_flows.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace {

QLabel *smallText(const QString &text, QWidget *parent, bool secondary = true)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setWordWrap(true);
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Icon, title (and an optional line below it), and a value at the end.
struct TitleRow
{
    QHBoxLayout *layout;
    QLabel *below = nullptr;
    QLabel *value;
};

TitleRow addTitleRow(QVBoxLayout *into, QWidget *parent, AppIconGlyph glyph, const QString &title,
                     bool withLineBelow = false)
{
    auto *row = new QHBoxLayout;
    auto *icon = new QLabel(parent);
    icon->setPixmap(appIcon(glyph).pixmap(22, 22));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(new QLabel(title, parent));
    TitleRow result{row, nullptr, nullptr};
    if (withLineBelow) {
        result.below = smallText(QString(), parent);
        texts->addWidget(result.below);
    }
    row->addLayout(texts, 1);
    result.value = new QLabel(parent);
    row->addWidget(result.value, 0, Qt::AlignVCenter);
    into->addLayout(row);
    return result;
}

QPushButton *button(AppIconGlyph glyph, const QString &text, QWidget *parent, bool flat = false)
{
    auto *b = new QPushButton(appIcon(glyph), text, parent);
    b->setFlat(flat);
    b->setAutoDefault(false);
    return b;
}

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
        QPushButton *b = button(segment.glyph, QString::fromUtf16(segment.text), widget);
        b->setCheckable(true);
        group->addButton(b, int(segment.preference));
        row->addWidget(b, 1);
    }
    layout->addLayout(row);
    auto show = [group, &settings] {
        if (QAbstractButton *b = group->button(int(settings.settings()->themePreference)))
            b->setChecked(true);
    };
    show();
    QObject::connect(group, &QButtonGroup::idClicked, widget, [&flows, show](int id) {
        flows.chooseTheme(AppThemePreference(id));
        show(); // a failed save leaves the previous theme selected
    });
    QObject::connect(&settings, &SettingsController::settingsChanged, widget, show);
    return widget;
}

QWidget *buildStorageSection(StorageService &storage, SettingsController &settings,
                             SystemSettingsFlows &flows, QWidget *parent)
{
    QVBoxLayout *layout = nullptr;
    QWidget *widget = container(parent, layout);
    widget->setObjectName(QStringLiteral("storageSection"));
    TitleRow title = addTitleRow(layout, widget, AppIconGlyph::folder, QStringLiteral("素材与节目目录"), true);
    title.below->setObjectName(QStringLiteral("storageRoot"));
    title.value->setObjectName(QStringLiteral("storageKind"));
    auto *buttons = new QHBoxLayout;
    QPushButton *change = button(AppIconGlyph::driveFileMove, QStringLiteral("更改存储路径"), widget);
    QPushButton *reset = button(AppIconGlyph::restartAlt, QStringLiteral("恢复默认"), widget, true);
    buttons->addWidget(change, 1);
    buttons->addWidget(reset, 1);
    layout->addLayout(buttons);
    layout->addWidget(smallText(
        QStringLiteral("默认路径：Windows 为 D:\\orvdata，Android 为 /storage/emulated/0/orvdata，"
                       "Linux 为文档目录/orvdata。更改后数据自动迁移，重启后继续使用新路径。"),
        widget));
    auto show = [&storage, &settings, &flows, title, change, reset] {
        const QString root = storage.root().value_or(QStringLiteral("（存储未初始化）"));
        title.below->setText(root);
        title.below->setToolTip(root);
        title.below->setMaximumHeight(title.below->fontMetrics().lineSpacing() * 2 + 2);
        const bool custom = settings.settings()->storagePath.has_value();
        title.value->setText(custom ? QStringLiteral("自定义") : QStringLiteral("默认"));
        title.value->setForegroundRole(custom ? QPalette::Highlight : QPalette::PlaceholderText);
        change->setEnabled(!flows.storageMoveRunning());
        reset->setEnabled(!flows.storageMoveRunning());
    };
    show();
    QObject::connect(change, &QPushButton::clicked, widget, [&flows] { flows.changeStoragePath(); });
    QObject::connect(reset, &QPushButton::clicked, widget, [&flows] { flows.resetStoragePath(); });
    QObject::connect(&flows, &SystemSettingsFlows::storageChanged, widget, show);
    QObject::connect(&flows, &SystemSettingsFlows::busyChanged, widget, show);
    return widget;
}

QWidget *buildVersionSection(const QString &version, const QString &buildNumber,
                             SystemSettingsFlows &flows, QWidget *parent)
{
    QVBoxLayout *layout = nullptr;
    QWidget *widget = container(parent, layout);
    widget->setObjectName(QStringLiteral("versionSection"));
    TitleRow title = addTitleRow(layout, widget, AppIconGlyph::infoOutline, QStringLiteral("软件版本"));
    title.value->setObjectName(QStringLiteral("versionText"));
    title.value->setText(version + QStringLiteral(" (") + buildNumber + QStringLiteral(")"));
    QPushButton *check = button(AppIconGlyph::systemUpdate, QStringLiteral("检查更新"), widget);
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
    QPushButton *set = button(AppIconGlyph::password, QString(), widget);
    QPushButton *clear = button(AppIconGlyph::lockOpen, QStringLiteral("清除密码"), widget, true);
    buttons->addWidget(set, 1);
    buttons->addWidget(clear, 1);
    layout->addLayout(buttons);
    layout->addWidget(smallText(
        QStringLiteral("提示：长按页面右上角 3 秒进入编辑模式，设置密码后需输入密码验证。"), widget));
    auto show = [&settings, title, set, clear] {
        const bool has = settings.hasPassword();
        title.value->setText(has ? QStringLiteral("已设置") : QStringLiteral("未设置"));
        set->setText(has ? QStringLiteral("修改密码") : QStringLiteral("设置密码"));
        clear->setVisible(has);
    };
    show();
    QObject::connect(set, &QPushButton::clicked, widget, [&settings, &flows] {
        if (settings.hasPassword())
            flows.changePassword();
        else
            flows.setPassword();
    });
    QObject::connect(clear, &QPushButton::clicked, widget, [&flows] { flows.clearPassword(); });
    QObject::connect(&settings, &SettingsController::settingsChanged, widget, show);
    return widget;
}

QWidget *buildExitSection(SystemSettingsFlows &flows, QWidget *parent)
{
    QVBoxLayout *layout = nullptr;
    QWidget *widget = container(parent, layout);
    widget->setObjectName(QStringLiteral("exitSection"));
    layout->addWidget(smallText(QStringLiteral("关闭本设备上的软件，关闭后需手动重新启动。"), widget));
    QPushButton *exit = button(AppIconGlyph::powerSettingsNew, QStringLiteral("退出软件"), widget);
    exit->setObjectName(QStringLiteral("exitButton"));
    QPalette palette = exit->palette();
    palette.setColor(QPalette::Button, QColor(0xB3, 0x26, 0x1E));
    palette.setColor(QPalette::ButtonText, Qt::white);
    exit->setPalette(palette);
    exit->setStyleSheet(QStringLiteral("QPushButton#exitButton { background: #B3261E; color: white;"
                                       " border-radius: 6px; padding: 8px; }"));
    layout->addWidget(exit);
    QObject::connect(exit, &QPushButton::clicked, widget, [&flows] { flows.confirmExitApp(); });
    return widget;
}

} // namespace orv
