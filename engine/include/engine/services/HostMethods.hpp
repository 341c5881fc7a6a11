#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace engine {

/// A static method of the host application, found by class path, name and signature.
struct HostMethodInfo {
    std::function<void(const std::optional<std::string>&)> method;
    std::string classPath;
    std::string name;
    std::string signature;

    void callStaticVoidMethod() const;
    void callStaticVoidMethod(const std::string& argument) const;
    /// Gives the class reference back (the host keeps its methods).
    void releaseClass() { method = nullptr; }
};

/// The host's static methods the game may call. A host registers what it offers; a lookup of
/// anything else fails, and the caller skips the call.
class HostMethods {
public:
    using Method = std::function<void(const std::optional<std::string>&)>;

    void registerStaticMethod(const std::string& classPath, const std::string& name,
                              const std::string& signature, Method method);
    void unregisterStaticMethod(const std::string& classPath, const std::string& name,
                                const std::string& signature);
    void clear();
    /// Fills `out` and returns true when the method exists.
    bool getStaticMethodInfo(HostMethodInfo& out, const std::string& classPath, const std::string& name,
                             const std::string& signature) const;

private:
    std::map<std::tuple<std::string, std::string, std::string>, Method> methods_;
};

} // namespace engine
