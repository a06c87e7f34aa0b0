#pragma once

#include "core/ui/app_icons.h"

#include <QWidget>

#include <functional>

class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace orv {

class ClockSource;
class SectionCard;
class ServiceRegistry;
class SettingsPageState;
class SystemSettingsFlows;

// The settings window's screen: a top bar with the close button, the tab strip "节目与内容",
// "外观与体验", "系统与安全" and the selected tab's scrolling list of section cards. It
// serves the dialog of showSettingsWindow and the route "/settings".
class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    enum class Tab { content, appearance, system };

    // `close` pops the dialog or route; empty: the close button does nothing.
    SettingsPage(const ServiceRegistry &services, ClockSource *clock, std::function<void()> close,
                 QWidget *parent = nullptr);
    ~SettingsPage() override;

    SettingsPageState &state() const { return *m_state; }
    // The actions of the appearance and system cards; null without their services.
    SystemSettingsFlows *systemFlows() const { return m_flows; }
    QTabBar *tabBar() const { return m_tabs; }
    void selectTab(Tab tab);
    Tab currentTab() const;
    // The cards of a tab in order.
    QList<SectionCard *> cards(Tab tab) const;
    SectionCard *card(const QString &title) const;

private:
    QVBoxLayout *addTab(const QString &title);
    SectionCard *addCard(Tab tab, const QString &title, AppIconGlyph icon, QWidget *content);
    void buildContentTab();
    void buildAppearanceTab();
    void buildSystemTab();

    SettingsPageState *m_state = nullptr;
    SystemSettingsFlows *m_flows = nullptr;
    std::function<void()> m_close;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<QVBoxLayout *> m_tabLayouts;
};

} // namespace orv
