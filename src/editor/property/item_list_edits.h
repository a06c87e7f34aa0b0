#pragma once

#include "models/json_readers.h"

#include <QList>
#include <QString>

#include <optional>

namespace orv {

// The edits of a component's item list, on the stored JSON array. Items are addressed by
// position; a position outside the list leaves the array as it was.

// The array with the item at the end.
Json appendListItem(const Json &items, const Json &item);
// The array with the item at the position replaced.
Json replaceListItem(const Json &items, int position, const Json &item);
// The array without the item at the position.
Json removeListItem(const Json &items, int position);
// The array with the item at the position moved by step places; none when the target lies
// outside the list (nothing to write).
std::optional<Json> moveListItem(const Json &items, int position, int step);
// The move that a drop makes: the drop position counts the list before the row was taken
// out, so a drop below the row's old place lands one place higher.
int dropMoveStep(int oldPosition, int newPosition);

// The items' JSON objects in list order.
template <class Item>
Json itemListJson(const QList<Item> &items)
{
    Json array = Json::array();
    for (const Item &item : items)
        array.push_back(item.toJson());
    return array;
}

} // namespace orv
