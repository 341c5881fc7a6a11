#pragma once
// The application object the engine drives: the start-up sequence when launching has finished,
// the two lifecycle calls, and the two audio switches. There is one, made by the native entry with
// a plain new and never deleted; its state is the game's globals and settings keys.

#include "engine/services/Application.hpp"

class GameApp : public engine::Application {
public:
    /// Background music at a tenth of full volume while the music switch is on.
    static constexpr float kMusicVolumeOn = 0.1f;
    static constexpr float kEffectsVolumeOn = 1.0f;

    GameApp() = default;
    ~GameApp() override;

    /// Sets up the view, normalises the stored settings, restores the switches and runs the
    /// splash. Always succeeds.
    bool applicationDidFinishLaunching() override;
    /// Stops the analytics session, the frame loop and (pauses) the music.
    void applicationDidEnterBackground() override;
    /// Starts them again; the music resumes where it was, at the switch's volume.
    void applicationWillEnterForeground() override;
    /// Red, green, blue and alpha 8 bits, depth 24, stencil 8.
    void initGLContextAttrs() override;

    /// The music switch: any non-zero value is on. Saves it and sets the music volume (0.1 or 0);
    /// the music is never stopped by it.
    static void setMusicStatus(float value);
    /// The sound-effects switch: any non-zero value is on. Saves it and sets the effects volume
    /// (1.0 or 0).
    static void setSoundStatus(float value);
};
