/*
 * Keeps callbacks in a map keyed by class path, name and signature together, so overloads stay
 * apart. A lookup fills a HostMethodInfo, through which the caller then invokes the callback with
 * or without a string.
 */
#include "engine/services/HostMethods.hpp"

namespace engine {

void HostMethodInfo::callStaticVoidMethod() const {
    if (method) {
        // The callback can tell this nullopt from an empty string argument.
        method(std::nullopt);
    }
}

void HostMethodInfo::callStaticVoidMethod(const std::string& argument) const {
    if (method) {
        method(argument);
    }
}

void HostMethods::registerStaticMethod(const std::string& classPath, const std::string& name,
                                       const std::string& signature, Method method) {
    methods_[{classPath, name, signature}] = std::move(method);
}

void HostMethods::unregisterStaticMethod(const std::string& classPath, const std::string& name,
                                         const std::string& signature) {
    methods_.erase({classPath, name, signature});
}

void HostMethods::clear() {
    methods_.clear();
}

bool HostMethods::getStaticMethodInfo(HostMethodInfo& out, const std::string& classPath,
                                      const std::string& name, const std::string& signature) const {
    const auto it = methods_.find({classPath, name, signature});
    // An entry holding an empty callback counts as not found, and `out` is left as it was.
    if (it == methods_.end() || !it->second) {
        return false;
    }
    out.method = it->second;
    out.classPath = classPath;
    out.name = name;
    out.signature = signature;
    return true;
}

} // namespace engine
