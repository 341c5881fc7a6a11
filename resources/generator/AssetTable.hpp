#pragma once
// The table of every asset the game names: file, kind, size, anchor, role and how to make it.
// It is the source of truth for the generator, the manifest and the contact sheet.

#include "AssetEntry.hpp"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace lumi::assets {

class AssetTable {
public:
    static constexpr int kMakeupCategories = 11;
    static constexpr int kDressCategories = 7;
    static constexpr int kVariants = 10;
    static constexpr int kSpaTools = 12;

    static std::vector<AssetEntry> build();
    /// Fills the "%d" places of one of the game's name formats with the numbers, in order.
    static std::string fillNumbers(std::string_view format, std::initializer_list<int> numbers);
};

} // namespace lumi::assets
