#pragma once

#include "widgets/component_system/component_view.h"

#include <QTextLayout>

namespace orv {

struct TextComponent;

// A text in its own box: background and border with rounded corners, padding, and the
// text wrapped at the padded width, centred vertically, aligned as the component says.
class TextComponentView : public ComponentView
{
    Q_OBJECT
public:
    explicit TextComponentView(std::shared_ptr<const TextComponent> component);
    ~TextComponentView() override;

    // Where the laid-out text lies in the box (after the last layout).
    QRectF textRect() const { return m_textRect; }
    const QTextLayout &textLayout() const { return m_layout; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

protected:
    void resized() override;

private:
    void relayout();

    std::shared_ptr<const TextComponent> m_component;
    QTextLayout m_layout;
    QRectF m_textRect;
};

} // namespace orv
