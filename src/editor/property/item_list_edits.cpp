/*
 * Pure edits on a stored JSON item list. Each one copies the array, or starts from an empty array
 * if the value is not an array, then changes the copy and returns it. A position outside the list
 * leaves the copy as it was.
 */
#include "editor/property/item_list_edits.h"

namespace orv {

namespace {

Json asArray(const Json &items)
{
    return items.is_array() ? items : Json::array();
}

bool inside(const Json &array, int position)
{
    return position >= 0 && position < int(array.size());
}

} // namespace

Json appendListItem(const Json &items, const Json &item)
{
    Json array = asArray(items);
    array.push_back(item);
    return array;
}

Json replaceListItem(const Json &items, int position, const Json &item)
{
    Json array = asArray(items);
    if (inside(array, position))
        array[std::size_t(position)] = item;
    return array;
}

Json removeListItem(const Json &items, int position)
{
    Json array = asArray(items);
    if (inside(array, position))
        array.erase(array.begin() + position);
    return array;
}

std::optional<Json> moveListItem(const Json &items, int position, int step)
{
    Json array = asArray(items);
    const int target = position + step;
    // A zero step, or a target off either end (position 0 with step -1), gives nothing, so no
    // write follows.
    if (!inside(array, position) || !inside(array, target) || step == 0)
        return std::nullopt;
    Json item = array[std::size_t(position)];
    array.erase(array.begin() + position);
    array.insert(array.begin() + target, std::move(item));
    return array;
}

int dropMoveStep(int oldPosition, int newPosition)
{
    // Taking the row out shifts later rows up by one. An old position of 1 and a drop at 4 give
    // target 3 and step 2.
    if (newPosition > oldPosition)
        --newPosition;
    return newPosition - oldPosition;
}

} // namespace orv
