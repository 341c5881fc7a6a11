// lumirelle: the desktop program. Everything but the choice of application lives in Runner.
#include "Runner.hpp"
#include "TestSceneApp.hpp"

#include <memory>

int main(int argc, char** argv) {
    // The application the runner starts: the built-in test scene until the game's GameApp
    // takes its place here.
    return runner::Runner::main(
        argc, argv, [](runner::StateDump& dump) { return std::make_unique<runner::TestSceneApp>(dump); });
}
