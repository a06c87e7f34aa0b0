/*
 * Shows the log service's entries in a fixed-height box and lets the user export or clear them.
 * The constructor builds the header row and a stacked body that holds an empty-state label and a
 * read-only text view, then connects entriesChanged to rebuild. rebuild recomputes the header, the
 * button states and the text of the newest kShownEntries entries. Without a log service only a
 * notice label is built and the other widget members stay null; exportLog writes the service's
 * full export text to a chosen file.
 */
#include "settings/log_section.h"

#include "core/debug_print.h"
#include "core/service_registry.h"
#include "core/services/file_service.h"
#include "core/services/log_service.h"
#include "models/errors/app_exception.h"
#include "settings/settings_page_state.h"
#include "settings/settings_style.h"
#include "widgets/common/app_toast.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orv {

LogSection::LogSection(const ServiceRegistry &services, QWidget *parent)
    : QWidget(parent), m_log(services.find<LogService>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Returning here leaves m_header, m_rows and the other widgets null and never connects
    // rebuild, and exportLog and showsEmptyText check for that.
    if (!m_log) {
        auto *missing = new QLabel(QStringLiteral("日志服务未初始化"), this);
        QFont font = missing->font();
        font.setPixelSize(12);
        missing->setFont(font);
        layout->addWidget(missing);
        return;
    }
    auto *headerRow = new QHBoxLayout;
    headerRow->setSpacing(0);
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("logHeader"));
    QFont small = m_header->font();
    small.setPixelSize(12);
    m_header->setFont(small);
    headerRow->addWidget(m_header, 1);
    m_export = settingsButton(this, QStringLiteral("导出"), SettingsButtonKind::outlined, AppIconGlyph::save);
    m_export->setObjectName(QStringLiteral("exportLog"));
    connect(m_export, &QPushButton::clicked, this, &LogSection::exportLog);
    headerRow->addWidget(m_export);
    headerRow->addSpacing(8);
    m_clear = settingsButton(this, QStringLiteral("清空"), SettingsButtonKind::text);
    m_clear->setObjectName(QStringLiteral("clearLog"));
    // Clear goes straight to the service; the section updates itself through entriesChanged.
    connect(m_clear, &QPushButton::clicked, m_log, &LogService::clear);
    headerRow->addWidget(m_clear);
    layout->addLayout(headerRow);

    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("logBox"));
    m_body->setFixedHeight(180);
    followTheme(m_body, [body = m_body] {
        body->setStyleSheet(QStringLiteral("QStackedWidget#logBox { background: %1; border-radius: 8px; }")
                                .arg(settingsColors().surfaceContainerHighest.name()));
    });
    // The stack switches between this label and the text view, so an empty log shows this notice
    // rather than a blank editor.
    m_empty = new QLabel(QStringLiteral("暂无日志"), m_body);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(small);
    m_body->addWidget(m_empty);
    m_rows = new QPlainTextEdit(m_body);
    m_rows->setObjectName(QStringLiteral("logRows"));
    m_rows->setReadOnly(true);
    m_rows->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_rows->setFrameShape(QFrame::NoFrame);
    m_rows->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_rows->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    m_rows->setFont(mono);
    m_body->addWidget(m_rows);
    layout->addWidget(m_body);

    connect(m_log, &LogService::entriesChanged, this, &LogSection::rebuild);
    rebuild();
}

QString LogSection::rowText(const LogEntry &entry)
{
    // E.g. an entry at 14:05:09 with the message X gives "[14:05:09] X".
    return QLatin1Char('[') + entry.time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ") + entry.message;
}

QStringList LogSection::rowTexts() const
{
    return m_rowTexts;
}

bool LogSection::showsEmptyText() const
{
    return m_body && m_body->currentWidget() == m_empty;
}

void LogSection::rebuild()
{
    const QList<LogEntry> &entries = m_log->entries();
    const int total = int(entries.size());
    // E.g. 450 kept entries show the last 300, indices 150 to 449, oldest first; 20 entries show
    // all 20.
    const int shown = std::min(total, kShownEntries);
    m_header->setText(QStringLiteral("共 ") + QString::number(total) + QStringLiteral(" 条（显示最近 ")
                      + QString::number(shown) + QStringLiteral(" 条）"));
    m_export->setEnabled(total > 0);
    m_clear->setEnabled(total > 0);
    m_rowTexts.clear();
    for (int i = total - shown; i < total; ++i)
        m_rowTexts.append(rowText(entries.at(i)));
    // The view keeps its scroll position when lines arrive.
    const int scrolled = m_rows->verticalScrollBar() ? m_rows->verticalScrollBar()->value() : 0;
    m_rows->setPlainText(m_rowTexts.join(QLatin1Char('\n')));
    // The saved value is set again after the text is replaced; the scroll bar clamps it if the new
    // text is shorter.
    if (m_rows->verticalScrollBar())
        m_rows->verticalScrollBar()->setValue(scrolled);
    // The static_cast gives both branches of the conditional the same pointer type.
    m_body->setCurrentWidget(total == 0 ? static_cast<QWidget *>(m_empty) : m_rows);
}

void LogSection::exportLog()
{
    if (!m_log)
        return;
    // An empty result ends the export with nothing written.
    const std::optional<QString> path = SettingsPlatform::current().saveFile(
        this, QStringLiteral("导出运行日志"), QStringLiteral("app_log.txt"), QString());
    if (!path)
        return;
    // The guard lets the success toast appear only if the section still exists after the write.
    QPointer<LogSection> self(this);
    try {
        // A throw from the write shows the failure toast and skips the success toast.
        FileService::writeUtf8Atomically(*path, m_log->exportText());
    } catch (...) {
        AppToast::show(QStringLiteral("导出失败：") + describeCurrentException());
        return;
    }
    if (self)
        AppToast::show(QStringLiteral("导出成功：") + *path);
}

} // namespace orv
