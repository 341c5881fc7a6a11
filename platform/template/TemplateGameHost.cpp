/*
 * Keeps the host's activity attached from construction until just before activity_ is destroyed.
 */
#include "platform/template/TemplateGameHost.hpp"

TemplateGameHost::TemplateGameHost(const GameHostOptions& options)
    : GameHost(options), activity_(stage(), clock(), options.requestQuit) {
    attach(activity_);
}

TemplateGameHost::~TemplateGameHost() {
    detach();
}
