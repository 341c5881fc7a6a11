#pragma once
// The desktop analytics plugin: it sends nothing anywhere. Each call becomes one JSON line
// appended to a file in the data folder, so a grown-up can see what the game would report. A
// line is appended in one write and never rewritten; a reader skips a line a crash or a full disk
// cut short.
//
// The game is for children, whose advertising and device identifiers store rules and the law
// forbid collecting. The game still asks for advertising tracking; the line records the request
// and that nothing was collected. No line holds an identifier of any kind: no device, user,
// install, advertising or session id, no address, no name; a path the game passes (the shared
// picture's) keeps only its file name, since its folders name the user.

#include "bridge/plugins/AnalyticsPlugin.hpp"

#include <nlohmann/json.hpp>
#include <string>

class JsonLinesAnalytics : public AnalyticsPlugin {
public:
    static constexpr char kFileName[] = "analytics.jsonl";

    /// Appends to `filePath` (made when the first line is written).
    explicit JsonLinesAnalytics(std::string filePath);
    ~JsonLinesAnalytics() override;

    const std::string& filePath() const { return filePath_; }

protected:
    void doInit(const std::string& configuration) override;
    void doSetAdvertisingTracking(bool enabled) override;
    void doStartSession() override;
    void doStopSession() override;
    void doLogScreen(const std::string& name) override;
    void doLogEvent(const std::string& category, const std::string& action, const std::string& label,
                    int value) override;
    void doDispatchHits() override;

private:
    void append(const nlohmann::ordered_json& line);

    std::string filePath_;
    // One line for a file that cannot be written, not one for every event of the run.
    bool reportedUnwritable_ = false;
};
