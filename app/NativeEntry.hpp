#pragma once
// The game's fixed entry point. The host calls it once when it starts the engine, before the
// engine has a view; it writes one debug line under the tag "main" and creates the one GameApp,
// which the engine's Application singleton then refers to for the life of the process. Later
// calls find the application made and create no second one.
//
// `hostEnvironment` is the host's native-call environment; the desktop host passes nullptr.

extern "C" void lumirelle_native_entry(void* hostEnvironment);
