/*
 * Builds one framed panel section: a one-pixel box around a vertical column. The column holds an
 * optional fixed-height header (a bold title that takes the spare width, then the action widgets
 * in order) with a one-pixel divider under it, and then the content, which gets all the remaining
 * height. The header pointer stays null when no header is built.
 */
#include "editor/editor_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

EditorSection::EditorSection(const QString &title, QWidget *content, const QList<QWidget *> &actions,
                             bool showHeader, QWidget *parent)
    : QFrame(parent), m_title(title), m_content(content)
{
    setObjectName(QStringLiteral("editorSection"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setForegroundRole(QPalette::Mid);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    if (showHeader) {
        m_header = new QWidget(this);
        m_header->setObjectName(QStringLiteral("editorSectionHeader"));
        m_header->setFixedHeight(kHeaderHeight);
        auto *row = new QHBoxLayout(m_header);
        row->setContentsMargins(12, 0, 8, 0);
        row->setSpacing(4);
        auto *label = new QLabel(title, m_header);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        row->addWidget(label, 1);
        for (QWidget *action : actions)
            row->addWidget(action);
        column->addWidget(m_header);
        auto *divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        divider->setFixedHeight(1);
        divider->setForegroundRole(QPalette::Mid);
        column->addWidget(divider);
    } else {
        // With no header row the actions have nowhere to go, so they are deleted here instead of
        // leaking; callers must not touch them afterwards.
        qDeleteAll(actions);
    }
    // A null content is allowed and leaves the section as just its box and header.
    if (m_content)
        column->addWidget(m_content, 1);
}

} // namespace orv
