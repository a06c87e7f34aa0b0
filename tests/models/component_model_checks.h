#pragma once

#include "models/base_component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::test {

inline std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &[k, v] : object.items())
        keys.push_back(k);
    return keys;
}

inline const std::vector<std::string> &commonKeys()
{
    static const std::vector<std::string> keys = {
        "id", "pageId", "type", "name", "x", "y", "width", "height", "rotation",
        "portraitGeometry", "opacity", "visible", "locked", "zIndex", "animationEffect",
        "animationDuration"};
    return keys;
}

// Reads the model from object, checks that it writes the common keys and then exactly
// ownKeys, and that reading its output gives equal values and the same text.
template <class M>
std::shared_ptr<const M> expectRoundTrip(const Json &object, std::vector<std::string> ownKeys)
{
    const auto model = M::fromJson(object);
    const Json out = model->toJson();
    auto expected = commonKeys();
    expected.insert(expected.end(), ownKeys.begin(), ownKeys.end());
    EXPECT_EQ(keysOf(out), expected);
    EXPECT_EQ(out["type"], enumName(M::kType).toStdString());
    const auto again = M::fromJson(out);
    EXPECT_EQ(*again, *model);
    EXPECT_TRUE(again->equals(*model));
    EXPECT_EQ(again->toJson().dump(), out.dump());
    return model;
}

// copyWithCommon keeps the class and the own fields; list members are shared, not copied.
template <class M, class... Lists>
void expectCopySharesLists(const std::shared_ptr<const M> &model, Lists M::*...lists)
{
    const auto copy = model->copyWithCommon({.zIndex = model->zIndex + 1});
    const auto *typed = dynamic_cast<const M *>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->zIndex, model->zIndex + 1);
    EXPECT_EQ(typed->id, model->id);
    const auto sameData = [&](auto M::*list) {
        EXPECT_EQ(((*typed).*list).constData(), ((*model).*list).constData());
    };
    (sameData(lists), ...);
    auto sameOwn = *typed;
    sameOwn.zIndex = model->zIndex;
    EXPECT_EQ(sameOwn, *model);
}

} // namespace orv::test
