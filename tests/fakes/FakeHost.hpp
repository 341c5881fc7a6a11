#pragma once
// A recording host activity for tests: registers "showExitPop", "showLoadingBar",
// "hideLoadingBar" and "sharePhoto" under `AppActivityClassName` with the running director
// (leave some out to test a host without them) and remembers each call as text
// ("showExitPop()", "sharePhoto(/path)"). Make it after the director is started.

#include <set>
#include <string>
#include <vector>

class FakeHost {
public:
    /// Registers every method.
    FakeHost();
    /// Registers only the methods named in `methods`.
    explicit FakeHost(const std::set<std::string>& methods);
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    std::vector<std::string> calls;
    int count(const std::string& call) const;

private:
    std::set<std::string> methods_;
};
