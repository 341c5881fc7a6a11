/*
 * Collects incoming bytes in partial_ until a newline completes a line, then queues it in ready_
 * for next() to hand out in order. An overlong line is queued as a marker at once, and skipping_
 * then drops its bytes up to the newline.
 */
#include "ScriptLineReader.hpp"

namespace runner {

std::string ScriptLineReader::tooLongMessage() {
    return "line is longer than " + std::to_string(kLongestLine) + " bytes; skipped up to its end";
}

void ScriptLineReader::endLine() {
    // A skipped line already has its marker in ready_, so pushing here would answer it twice.
    if (!skipping_) {
        if (!partial_.empty() && partial_.back() == '\r') {
            partial_.pop_back();
        }
        ready_.push_back({std::move(partial_), false});
    }
    partial_.clear();
    skipping_ = false;
}

void ScriptLineReader::feed(std::string_view bytes) {
    if (finished_) {
        return;
    }
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, newline);
        if (!skipping_) {
            // A piece that brings the line to exactly 65536 bytes still fits; one more byte makes
            // it too long. A carriage return counts.
            if (partial_.size() + piece.size() > kLongestLine) {
                // Answered now, before the rest arrives: the host need not wait for a newline
                // that may be megabytes away, and the line still gets exactly one answer.
                ready_.push_back({std::string(), true});
                partial_.clear();
                skipping_ = true;
            } else {
                partial_.append(piece);
            }
        }
        if (newline == std::string_view::npos) {
            return;
        }
        endLine();
        bytes.remove_prefix(newline + 1);
    }
}

void ScriptLineReader::finish() {
    if (finished_) {
        return;
    }
    // Input that ended in a newline leaves partial_ empty, so no extra blank line appears.
    if (!partial_.empty() && !skipping_) {
        endLine();
    }
    partial_.clear();
    skipping_ = false;
    finished_ = true;
}

bool ScriptLineReader::next(Line& line) {
    if (ready_.empty()) {
        return false;
    }
    line = std::move(ready_.front());
    ready_.pop_front();
    return true;
}

} // namespace runner
