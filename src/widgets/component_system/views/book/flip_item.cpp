/*
 * Names each page for debugging by its kind, and looks up an item by index, returning null outside
 * the list.
 */
#include "widgets/component_system/views/book/flip_item.h"

namespace orv {

QString FlipItem::debugId() const
{
    if (document)
        return QStringLiteral("pdf-%1").arg(pageNumber);
    if (error)
        return QStringLiteral("error-") + source;
    return QStringLiteral("image-") + source;
}

const FlipItem *itemAt(const FlipItems &items, int index)
{
    return index >= 0 && index < items.size() ? &items[index] : nullptr;
}

} // namespace orv
