#include "fakes/FakeHost.hpp"

#include "app/GameState.hpp"
#include "engine/scene/Director.hpp"

#include <algorithm>
#include <optional>

namespace {

struct MethodSpec {
    const char* name;
    const char* signature;
};

constexpr MethodSpec kMethods[] = {
    {"showExitPop", "()V"},
    {"showLoadingBar", "()V"},
    {"hideLoadingBar", "()V"},
    {"sharePhoto", "(Ljava/lang/String;)V"},
};

} // namespace

FakeHost::FakeHost()
    : FakeHost(std::set<std::string>{"showExitPop", "showLoadingBar", "hideLoadingBar", "sharePhoto"}) {}

FakeHost::FakeHost(const std::set<std::string>& methods) : methods_(methods) {
    engine::HostMethods& host = engine::Director::getInstance()->getHostMethods();
    for (const MethodSpec& spec : kMethods) {
        if (methods_.count(spec.name) == 0) {
            continue;
        }
        const std::string name = spec.name;
        host.registerStaticMethod(AppActivityClassName, spec.name, spec.signature,
                                  [this, name](const std::optional<std::string>& argument) {
                                      calls.push_back(name + "(" + argument.value_or("") + ")");
                                  });
    }
}

FakeHost::~FakeHost() {
    engine::Director* director = engine::Director::peekInstance();
    if (director == nullptr) {
        return;
    }
    for (const MethodSpec& spec : kMethods) {
        if (methods_.count(spec.name) != 0) {
            director->getHostMethods().unregisterStaticMethod(AppActivityClassName, spec.name,
                                                              spec.signature);
        }
    }
}

int FakeHost::count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}
