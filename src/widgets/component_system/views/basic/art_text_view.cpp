/*
 * Shows an art text in the scene: each paint hands the painter the view's current size as the
 * canvas.
 */
#include "widgets/component_system/views/basic/art_text_view.h"

#include "models/components/art_text_component.h"
#include "widgets/component_system/views/basic/art_text_painter.h"

#include <QPainter>

namespace orv {

ArtTextView::ArtTextView(std::shared_ptr<const ArtTextComponent> component)
    : m_painter(std::make_unique<ArtTextPainter>(std::move(component)))
{
}

ArtTextView::~ArtTextView() = default;

void ArtTextView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    m_painter->paint(*painter, size());
}

} // namespace orv
