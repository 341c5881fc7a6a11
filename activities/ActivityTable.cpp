#include "activities/ActivityTable.hpp"

#include "activities/dressup/Dress_up.hpp"
#include "activities/makeup/Makup_up.hpp"
#include "activities/spa/spa_View.hpp"

namespace {

// Each row's layer, made from the row itself, so the order of the scenes is the order of the rows.
constexpr std::array<ActivityTable::SceneFactory, ActivityTable::kCount> kFactories = std::apply(
    [](const auto&... row) {
        return std::array<ActivityTable::SceneFactory, ActivityTable::kCount>{
            &std::remove_cvref_t<decltype(row)>::Screen::createScene...};
    },
    kActivityRows);

} // namespace

ActivityTable::SceneFactory ActivityTable::sceneFactory(int k) {
    return isActivity(k) ? kFactories[static_cast<std::size_t>(k - 1)] : nullptr;
}

engine::Scene* ActivityTable::scene(int k) {
    const SceneFactory make = sceneFactory(k);
    return make != nullptr ? make() : nullptr;
}
