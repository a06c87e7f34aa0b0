#pragma once

#include <QFrame>
#include <QList>

class QLabel;

namespace orv {

// The framed box of a side panel of the editor: a one-unit outline around, optionally a
// header row 42 units high (the title filling it, then the action views) with a thin
// divider below, and the content filling the rest.
class EditorSection : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 42;

    // Takes ownership of the content and the actions.
    EditorSection(const QString &title, QWidget *content, const QList<QWidget *> &actions = {},
                  bool showHeader = true, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    // Null when the header is hidden.
    QWidget *header() const { return m_header; }
    QString title() const { return m_title; }

private:
    QString m_title;
    QWidget *m_content = nullptr;
    QWidget *m_header = nullptr;
};

} // namespace orv
