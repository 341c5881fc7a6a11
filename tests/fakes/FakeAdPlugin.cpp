/*
 * Turns each plugin call into a line of text in one shared list, which the query methods then
 * search.
 */
#include "fakes/FakeAdPlugin.hpp"

#include <algorithm>

FakeAdPlugin::FakeAdPlugin() {
    install(this);
}

FakeAdPlugin::~FakeAdPlugin() {
    // If another plugin was installed in the meantime, it stays installed.
    if (installed() == this) {
        install(nullptr);
    }
}

std::vector<std::string> FakeAdPlugin::callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    // Matches only at position 0, so an empty prefix returns every call.
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&prefix](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    return out;
}

int FakeAdPlugin::count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void FakeAdPlugin::doInit() {
    calls.push_back("init()");
}

void FakeAdPlugin::doCache(const std::string& name) {
    calls.push_back("cache(" + name + ")");
}

bool FakeAdPlugin::doIsAvailable(const std::string& name) {
    // Recorded before the lookup, so a query answered with false is counted too.
    calls.push_back("isAvailable(" + name + ")");
    return available.count(name) != 0;
}

void FakeAdPlugin::doShow(const std::string& name) {
    calls.push_back("show(" + name + ")");
}

void FakeAdPlugin::doHide(const std::string& name) {
    calls.push_back("hide(" + name + ")");
}
