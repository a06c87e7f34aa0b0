#pragma once

#include "widgets/component_system/component_view.h"

namespace orv {

struct ArtTextComponent;
class ArtTextPainter;

// The view of an art text: its painter draws into the whole box.
class ArtTextView : public ComponentView
{
    Q_OBJECT
public:
    explicit ArtTextView(std::shared_ptr<const ArtTextComponent> component);
    ~ArtTextView() override;

    ArtTextPainter &artPainter() const { return *m_painter; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

private:
    std::unique_ptr<ArtTextPainter> m_painter;
};

} // namespace orv
