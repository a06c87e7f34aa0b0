#pragma once

#include <QString>

class QWidget;

namespace orv {

class SettingsController;
class SettingsPageState;
class StorageService;
class SystemSettingsFlows;

// The contents of the appearance and system cards of the settings window (each goes into
// its SectionCard). The theme, storage and password contents show the settings again when
// they change; their buttons run the flows.

// "深色", "浅色", "跟随系统": exactly one checked, the effective theme.
QWidget *buildThemeSection(SettingsController &settings, SystemSettingsFlows &flows, QWidget *parent);
// "素材与节目目录" with the root path, "默认"/"自定义", "更改存储路径", "恢复默认" and the help text.
QWidget *buildStorageSection(StorageService &storage, SettingsController &settings,
                             SystemSettingsFlows &flows, QWidget *parent);
// "软件版本" with the page's "<version> (<build>)" and "检查更新".
QWidget *buildVersionSection(SettingsPageState &state, SystemSettingsFlows &flows, QWidget *parent);
// "编辑模式密码" with "已设置"/"未设置", "设置密码" or "修改密码" and "清除密码", and the hint.
QWidget *buildPasswordSection(SettingsController &settings, SystemSettingsFlows &flows, QWidget *parent);
// The exit text and the "退出软件" button.
QWidget *buildExitSection(SystemSettingsFlows &flows, QWidget *parent);

} // namespace orv
