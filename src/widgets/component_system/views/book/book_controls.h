#pragma once

#include "core/ui/app_icons.h"
#include "widgets/component_system/component_view.h"

#include <functional>

namespace orv {

// The page label of a book in a dark pill.
class PageIndicator : public ComponentView
{
    Q_OBJECT
public:
    explicit PageIndicator(QString label = {});

    const QString &label() const { return m_label; }
    void setLabel(const QString &label);
    // The pill's size for the label.
    QSizeF preferredSize() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_label;
};

// A round icon button of a book, at least 36 by 36; the label is its tooltip. Without an
// action it is disabled and drawn paler.
class FlipNavButton : public ComponentView
{
    Q_OBJECT
public:
    static constexpr double kSize = 36;

    FlipNavButton(AppIconGlyph icon, QString label);

    const QString &label() const { return m_label; }
    bool isEnabled() const { return static_cast<bool>(m_action); }
    void setAction(std::function<void()> action);
    void click();

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    AppIconGlyph m_icon;
    QString m_label;
    std::function<void()> m_action;
};

} // namespace orv
