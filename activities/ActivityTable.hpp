#pragma once
// The activities the carousel offers, one row each in the order of their cards (card 1 first).
// The carousel reads its cards, arrows, fades and the scenes it opens from here, the benchmarks
// that draw every screen their list of activities, and the art generator the cards it paints; a
// new activity is a row here beside its own folder under activities/.
//
// A row names its activity's layer class without including it: the art generator draws with
// cairo alone, without the engine, and still reads the same rows as the game. ActivityTable.cpp,
// in the game, includes the layers and makes their scenes.

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace engine {
class Scene;
} // namespace engine

class spa_View;
class Makup_up;
class Dress_up;

/// What an activity is, as plain data.
struct Activity {
    /// Its folder under activities/, and its name in the benchmarks and the random player's figures.
    std::string_view folder;
    /// What a person calls it.
    std::string_view title;
    /// The name its layer gives itself, the one the scene tree shows.
    std::string_view layer;
    /// Seconds of the fade from the carousel into it.
    double fade;
    /// The card's picture, the first frame of its animation, and the second frame.
    std::string_view card;
    std::string_view cardBlink;
};

/// A row: the activity and the layer class whose createScene() builds it.
template <class Layer> struct ActivityRow : Activity { using Screen = Layer; };

inline constexpr std::tuple kActivityRows{
    ActivityRow<spa_View>{{"spa", "spa", "spa_View", 1.0, "Level_1.png", "Level_1_1.png"}},
    ActivityRow<Makup_up>{{"makeup", "makeup", "Makup_up", 1.0, "Level_2.png", "Level_2_1.png"}},
    ActivityRow<Dress_up>{{"dressup", "dress-up", "Dress_up", 0.5, "Level_3.png", "Level_3_1.png"}},
};

class ActivityTable {
public:
    using SceneFactory = engine::Scene* (*)();

    static constexpr int kCount =
        static_cast<int>(std::tuple_size_v<std::remove_cv_t<decltype(kActivityRows)>>);

    /// The rows without their layers, card 1 first, for code that walks them at run time.
    static constexpr std::array<Activity, kCount> kAll = std::apply(
        [](const auto&... row) { return std::array<Activity, kCount>{static_cast<const Activity&>(row)...}; },
        kActivityRows);

    /// Whether `k` numbers a card (1 to kCount), as `curr_level_no` does.
    static constexpr bool isActivity(int k) { return k >= 1 && k <= kCount; }
    /// Activity `k`; nullptr for another k.
    static constexpr const Activity* find(int k) {
        return isActivity(k) ? &kAll[static_cast<std::size_t>(k - 1)] : nullptr;
    }
    /// The number of the activity in `folder`; 0 when none is.
    static constexpr int numberOf(std::string_view folder) {
        for (int k = 1; k <= kCount; ++k) {
            if (kAll[static_cast<std::size_t>(k - 1)].folder == folder) {
                return k;
            }
        }
        return 0;
    }
    /// The fade into activity `k`, in seconds; 0 for another k.
    static constexpr double fade(int k) {
        return isActivity(k) ? kAll[static_cast<std::size_t>(k - 1)].fade : 0.0;
    }

    /// What builds activity `k`'s scene; nullptr for another k. In the game only.
    static SceneFactory sceneFactory(int k);
    /// A new scene of activity `k`; nullptr for another k. In the game only.
    static engine::Scene* scene(int k);
};
