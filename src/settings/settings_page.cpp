/*
 * Builds the settings screen: a close bar, a tab strip, and a stacked widget with one scroll page
 * per tab, each page a vertical list of SectionCard widgets. addTab records each page's layout in
 * m_tabLayouts, so a Tab enum value indexes both the tab bar and that list. The build methods then
 * fill the layouts through addCard. Cards that need SystemSettingsFlows are added only when the
 * flows could be built. cards and card find cards by walking the tab layouts.
 */
#include "settings/settings_page.h"

#include "settings/asset_cleanup_section.h"
#include "settings/log_section.h"
#include "settings/program_library_section.h"
#include "settings/section_card.h"
#include "settings/settings_page_state.h"
#include "settings/settings_style.h"
#include "settings/system_settings_flows.h"
#include "settings/system_tab_sections.h"

#include "controllers/settings_controller.h"
#include "core/service_registry.h"
#include "core/services/storage_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace orv {

SettingsPage::SettingsPage(const ServiceRegistry &services, ClockSource *clock, std::function<void()> close,
                           QWidget *parent)
    : QWidget(parent), m_close(std::move(close))
{
    setObjectName(QStringLiteral("settingsPage"));
    // The theme's window colour, so that the route and the dialog follow a theme change.
    setAutoFillBackground(true);
    // Created before any card, because the card builders and the flows' version callback all read
    // it. The state's parent is this page.
    m_state = new SettingsPageState(services, clock, this);
    // The appearance and system cards need the settings, storage and program services.
    if (auto context = SystemSettingsFlows::contextFrom(services, [state = m_state] {
            state->loadVersion();
            return state->versionText();
        })) {
        m_flows = new SystemSettingsFlows(std::move(*context), this);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *topBar = new QHBoxLayout;
    topBar->setContentsMargins(8, 6, 8, 0);
    topBar->addStretch(1);
    auto *closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("settingsClose"));
    closeButton->setIcon(appIcon(AppIconGlyph::close));
    closeButton->setIconSize(QSize(22, 22));
    closeButton->setToolTip(QStringLiteral("关闭"));
    closeButton->setAccessibleName(QStringLiteral("关闭"));
    closeButton->setFlat(true);
    closeButton->setFixedSize(40, 40);
    closeButton->setAutoDefault(false);
    // The check keeps a click on an empty m_close a no-op; calling an empty std::function would
    // throw std::bad_function_call.
    connect(closeButton, &QPushButton::clicked, this, [this] {
        if (m_close)
            m_close();
    });
    topBar->addWidget(closeButton);
    layout->addLayout(topBar);

    m_tabs = new QTabBar(this);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(12, 0, 12, 0);
    tabRow->addWidget(m_tabs);
    tabRow->addStretch(1);
    layout->addLayout(tabRow);
    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    layout->addWidget(divider);
    followTheme(this, [tabs = m_tabs, divider] {
        const ColorScheme colors = settingsColors();
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 10px 18px; color: %1; background: transparent;"
                                           " border: none; border-bottom: 3px solid transparent; }"
                                           "QTabBar::tab:selected { color: %2; border-bottom-color: %2; }")
                                .arg(colors.onSurfaceVariant.name(), colors.primary.name()));
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(colors.outlineVariant.name()));
    });

    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);
    // Tab index and page index stay equal because addTab adds the page and its tab together, in
    // the same order.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    // These three calls must run before the build methods and in enum order, because addCard
    // indexes m_tabLayouts by int(tab): content is 0, appearance is 1, system is 2.
    addTab(QStringLiteral("节目与内容"));
    addTab(QStringLiteral("外观与体验"));
    addTab(QStringLiteral("系统与安全"));
    buildContentTab();
    buildAppearanceTab();
    buildSystemTab();
    // Added after every card, so the cards stay packed at the top with a 24 px gap below the last
    // one. cards() skips these items because they hold no widget.
    for (QVBoxLayout *tab : std::as_const(m_tabLayouts)) {
        tab->addSpacing(24);
        tab->addStretch(1);
    }

    // Started only once every card exists, so sections that listen to the state are already in
    // place when the library reload and the version load run.
    m_state->start();
}

SettingsPage::~SettingsPage() = default;

QVBoxLayout *SettingsPage::addTab(const QString &title)
{
    auto *scroll = new QScrollArea(m_pages);
    // A resizable widget with the horizontal bar turned off makes the card list follow the
    // viewport's width instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("settingsTabList"));
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(20, 16, 20, 0);
    layout->setSpacing(14);
    scroll->setWidget(list);
    m_pages->addWidget(scroll);
    m_tabs->addTab(title);
    m_tabLayouts.append(layout);
    return layout;
}

SectionCard *SettingsPage::addCard(Tab tab, const QString &title, AppIconGlyph icon, QWidget *content)
{
    // tab must be one of the three tabs the constructor added. The layout's parent widget is that
    // tab's list widget, and it becomes the card's parent.
    QVBoxLayout *layout = m_tabLayouts.at(int(tab));
    auto *card = new SectionCard(title, icon, content, layout->parentWidget());
    layout->addWidget(card);
    return card;
}

void SettingsPage::selectTab(Tab tab)
{
    // When the index actually changes, the tab bar emits currentChanged, and the constructor's
    // connection then switches the stacked page.
    m_tabs->setCurrentIndex(int(tab));
}

SettingsPage::Tab SettingsPage::currentTab() const
{
    // The cast back to the enum holds because the tabs were added in enum order.
    return Tab(m_tabs->currentIndex());
}

QList<SectionCard *> SettingsPage::cards(Tab tab) const
{
    QList<SectionCard *> found;
    QVBoxLayout *layout = m_tabLayouts.at(int(tab));
    // Spacing and stretch items have no widget, and qobject_cast on null yields null, so only
    // cards are collected, in layout order.
    for (int i = 0; i < layout->count(); ++i) {
        if (auto *card = qobject_cast<SectionCard *>(layout->itemAt(i)->widget()))
            found.append(card);
    }
    return found;
}

SectionCard *SettingsPage::card(const QString &title) const
{
    // Tabs are searched content first, then appearance, then system. The first exact title match
    // wins, so a repeated title returns the earliest card; no match returns null.
    for (Tab tab : {Tab::content, Tab::appearance, Tab::system}) {
        for (SectionCard *card : cards(tab)) {
            if (card->title() == title)
                return card;
        }
    }
    return nullptr;
}

namespace {

// "素材库": the note and the button that opens the material library manager.
QWidget *materialLibraryContent(SettingsPageState &state)
{
    // Created without a parent; SectionCard reparents it when the card is built.
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(settingsNote(content, QStringLiteral(
        "素材库存放可复用的页面背景、按钮背景、图片与背景音乐，编辑器与节目设置中可选择；"
        "客户上传的素材可删除，系统默认素材不可删除，也不会被“资源清理”扫描。")));
    auto *open = settingsButton(content, QStringLiteral("管理素材库"), SettingsButtonKind::outlined,
                                AppIconGlyph::inventory);
    open->setObjectName(QStringLiteral("openMaterialLibrary"));
    QObject::connect(open, &QPushButton::clicked, &state, &SettingsPageState::openMaterialLibrary);
    layout->addWidget(open);
    return content;
}

// "节目管理": import and export side by side, with the progress of the running one below.
QWidget *programManagementContent(SettingsPageState &state)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *importButton = settingsButton(content, QStringLiteral("导入节目"), SettingsButtonKind::outlined,
                                        AppIconGlyph::fileOpen);
    importButton->setObjectName(QStringLiteral("importShow"));
    auto *exportButton = settingsButton(content, QStringLiteral("导出节目"), SettingsButtonKind::outlined,
                                        AppIconGlyph::upload);
    exportButton->setObjectName(QStringLiteral("exportShow"));
    row->addWidget(importButton, 1);
    row->addWidget(exportButton, 1);
    layout->addLayout(row);
    auto *progress = new QProgressBar(content);
    progress->setObjectName(QStringLiteral("transferProgress"));
    // Values from transferProgress go straight into setValue, so on this 0–1000 scale 500 fills
    // half the bar.
    progress->setRange(0, 1000);
    progress->setTextVisible(false);
    progress->setFixedHeight(4);
    progress->hide();
    layout->addWidget(progress);

    QObject::connect(importButton, &QPushButton::clicked, &state, &SettingsPageState::importShow);
    QObject::connect(exportButton, &QPushButton::clicked, &state, &SettingsPageState::exportShow);
    // content is the context, so the connection ends when the card's content is destroyed. Both
    // buttons are disabled while a transfer runs, and the bar restarts from 0 on every change of
    // state.
    QObject::connect(&state, &SettingsPageState::transferRunningChanged, content,
                     [importButton, exportButton, progress](bool running) {
                         importButton->setEnabled(!running);
                         exportButton->setEnabled(!running);
                         progress->setValue(0);
                         progress->setVisible(running);
                     });
    QObject::connect(&state, &SettingsPageState::transferProgress, progress, &QProgressBar::setValue);
    return content;
}

} // namespace

void SettingsPage::buildContentTab()
{
    // Each content widget is created without a parent and handed to addCard, which wraps it in a
    // card.
    addCard(Tab::content, QStringLiteral("节目库"), AppIconGlyph::libraryBooks, new ProgramLibrarySection(*m_state));
    addCard(Tab::content, QStringLiteral("素材库"), AppIconGlyph::inventory2, materialLibraryContent(*m_state));
    addCard(Tab::content, QStringLiteral("节目管理"), AppIconGlyph::importExport, programManagementContent(*m_state));
    addCard(Tab::content, QStringLiteral("资源整理"), AppIconGlyph::cleaningServices,
            new AssetCleanupSection(m_state->services()));
}

// "主题样式".
void SettingsPage::buildAppearanceTab()
{
    // Without flows this tab keeps only its trailing spacing and stretch.
    if (!m_flows)
        return;
    // Dereferenced without a check: this relies on the flows existing only when the settings
    // service does, as the constructor builds them from the same services.
    auto &settings = *m_state->services().find<SettingsController>();
    addCard(Tab::appearance, QStringLiteral("主题样式"), AppIconGlyph::palette,
            buildThemeSection(settings, *m_flows, nullptr));
}

// "存储路径", "版本与升级", "密码保护", then "运行日志" and "退出软件".
void SettingsPage::buildSystemTab()
{
    if (m_flows) {
        const ServiceRegistry &services = m_state->services();
        auto &settings = *services.find<SettingsController>();
        addCard(Tab::system, QStringLiteral("存储路径"), AppIconGlyph::folder,
                buildStorageSection(*services.find<StorageService>(), settings, *m_flows, nullptr));
        addCard(Tab::system, QStringLiteral("版本与升级"), AppIconGlyph::systemUpdate,
                buildVersionSection(*m_state, *m_flows, nullptr));
        addCard(Tab::system, QStringLiteral("密码保护"), AppIconGlyph::lock,
                buildPasswordSection(settings, *m_flows, nullptr));
    }
    // The log card depends only on the services, so it is added whether or not flows exist. It
    // sits between the password card and the exit card.
    addCard(Tab::system, QStringLiteral("运行日志"), AppIconGlyph::article, new LogSection(m_state->services()));
    if (m_flows)
        addCard(Tab::system, QStringLiteral("退出软件"), AppIconGlyph::powerSettingsNew,
                buildExitSection(*m_flows, nullptr));
}

} // namespace orv
