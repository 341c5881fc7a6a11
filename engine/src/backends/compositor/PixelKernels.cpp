/*
 * Chooses the set of pixel kernels to draw with. A registry filled on first use holds the sets,
 * and the highest-ranked runnable one that the LUMI_KERNELS list allows wins. Names in that list
 * which cannot be used are logged, and drawing goes on with what is left. The choice is made once
 * and kept for the rest of the process.
 */
#include "engine/compositor/PixelKernels.hpp"

#include "engine/services/Log.hpp"
#include "kernels/KernelRegistry.hpp"

#include <cstdlib>
#include <string>

namespace engine::compositor {
namespace {

const kernels::KernelRegistry& registry() {
    static const kernels::KernelRegistry sets = [] {
        kernels::KernelRegistry all;
// Each LUMI_KERNEL_SET(x) entry in the included list becomes a call to kernels::register_x(all),
// so the macro must be defined before the include.
#define LUMI_KERNEL_SET(folder) kernels::register_##folder(all);
#include "KernelSetList.inc"
#undef LUMI_KERNEL_SET
        return all;
    }();
    return sets;
}

constexpr std::string_view kBlanks = " \t";

/// Calls `visit` with each name of a LUMI_KERNELS value, blanks trimmed, empty ones left out.
template <class Visit> void forEachName(std::string_view list, Visit visit) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        // The list moves on before the name is looked at, so skipping a blank name cannot loop
        // forever: "a, ,b" visits "a", then "b".
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        const std::size_t first = name.find_first_not_of(kBlanks);
        if (first == std::string_view::npos) {
            continue;
        }
        name = name.substr(first, name.find_last_not_of(kBlanks) - first + 1);
        visit(name);
    }
}

// A value of only blanks and commas names nothing, and so counts the same as an unset variable.
bool namesAny(std::string_view list) {
    bool any = false;
    forEachName(list, [&](std::string_view) { any = true; });
    return any;
}

std::string joined(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::string_view name : names) {
        text += text.empty() ? "" : ", ";
        text += name;
    }
    return text;
}

} // namespace

std::span<const PixelKernels> PixelKernels::available() {
    return registry().runnable();
}

const PixelKernels* PixelKernels::find(std::string_view name) {
    for (const PixelKernels& set : available()) {
        if (set.name == name) {
            return &set;
        }
    }
    return nullptr;
}

// "scalar" passes whatever the list says, so a list of unknown names still leaves it as a
// candidate. Other names must match exactly, case included.
bool PixelKernels::allows(std::string_view allowed, std::string_view name) {
    if (name == "scalar" || !namesAny(allowed)) {
        return true;
    }
    bool named = false;
    forEachName(allowed, [&](std::string_view listed) { named = named || listed == name; });
    return named;
}

const PixelKernels& PixelKernels::choose(std::span<const PixelKernels> sets, std::string_view allowed) {
    const PixelKernels* chosen = nullptr;
    for (const PixelKernels& set : sets) {
        // Strictly greater, so of equal ranks the earlier set stays: ranks 1, 3, 3 choose the
        // second.
        if (allows(allowed, set.name) && (chosen == nullptr || set.rank > chosen->rank)) {
            chosen = &set;
        }
    }
    // With no set allowed the first one is taken regardless of the list, so `sets` must not be
    // empty.
    return chosen != nullptr ? *chosen : sets.front();
}

const PixelKernels& PixelKernels::chooseFromEnvironment() {
    const char* value = std::getenv("LUMI_KERNELS");
    const std::string_view allowed = value != nullptr ? value : "";
    const PixelKernels& chosen = choose(available(), allowed);
    if (namesAny(allowed)) {
        const kernels::KernelRegistry& sets = registry();
        forEachName(allowed, [&](std::string_view named) {
            bool held = false;
            for (std::string_view heldName : sets.held()) {
                held = held || heldName == named;
            }
            if (!held) {
                logTagged("kernels",
                          "LUMI_KERNELS names \"%.*s\", which this build does not hold (it holds %s)",
                          static_cast<int>(named.size()), named.data(), joined(sets.held()).c_str());
            } else if (find(named) == nullptr) {
                logTagged("kernels", "LUMI_KERNELS names \"%.*s\", which this processor does not run",
                          static_cast<int>(named.size()), named.data());
            }
        });
        // A name was found in the list, so the variable is set and `value` is not null here.
        logTagged("kernels", "drawing with %.*s (LUMI_KERNELS=%s)", static_cast<int>(chosen.name.size()),
                  chosen.name.data(), value);
    }
    return chosen;
}

const PixelKernels& PixelKernels::best() {
    // The static runs the choice and its logging on the first call only; later changes to the
    // variable have no effect.
    static const PixelKernels& chosen = chooseFromEnvironment();
    return chosen;
}

} // namespace engine::compositor
