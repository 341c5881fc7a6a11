#pragma once

namespace engine {

/// What a listener callback receives besides its payload. A callback may stop the event from
/// reaching listeners further down in priority.
class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

} // namespace engine
