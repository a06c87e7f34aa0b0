#pragma once

#include "core/ui/app_icons.h"

#include <QFrame>

namespace orv {

// The titled card that frames every section of the settings window: a thin outline with
// rounded corners, a header row of the icon in the primary colour and the title, and the
// content stretched to the card's width below it.
class SectionCard : public QFrame
{
    Q_OBJECT
public:
    SectionCard(const QString &title, AppIconGlyph icon, QWidget *content, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QWidget *content() const { return m_content; }

private:
    QString m_title;
    QWidget *m_content = nullptr;
};

} // namespace orv
