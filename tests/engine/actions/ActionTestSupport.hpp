#pragma once
// Shared set-up of the action tests: a node stepped by hand on the engine's fixed 1/60 s clock,
// with the autorelease pool drained as the director would at the end of each frame.

#include "engine/Actions.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/scene/Node.hpp"

#include <gtest/gtest.h>

namespace engine::testing_actions {

constexpr double kFrame = kStepSeconds;

class ActionTest : public ::testing::Test {
protected:
    RefPtr<Node> node;

    void SetUp() override {
        node = Node::create();
        AutoreleasePool::instance().drain();
    }
    void TearDown() override {
        node.reset();
        AutoreleasePool::instance().drain();
    }

    /// One frame: the node's actions, then the end-of-frame drain.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            node->stepActions(kFrame);
            AutoreleasePool::instance().drain();
        }
    }

    /// Steps until the node runs no action; returns the frame on which that happened (1-based),
    /// or -1 if it did not happen within `limit` frames.
    int framesUntilIdle(int limit = 100000) {
        for (int frame = 1; frame <= limit; ++frame) {
            step();
            if (node->getNumberOfRunningActions() == 0) {
                return frame;
            }
        }
        return -1;
    }
};

} // namespace engine::testing_actions
