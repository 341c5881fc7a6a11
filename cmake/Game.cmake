# The game: one library from its subsystem folders. Its headers are included by folder
# ("app/GameApp.hpp", "screens/Main_Screen.hpp").
set(LUMI_GAME_FOLDERS app bridge screens panel activities)
list(TRANSFORM LUMI_GAME_FOLDERS PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE LUMI_GAME_SOURCE_GLOBS)
list(TRANSFORM LUMI_GAME_SOURCE_GLOBS APPEND /*.cpp)
file(GLOB_RECURSE LUMI_GAME_SOURCES CONFIGURE_DEPENDS ${LUMI_GAME_SOURCE_GLOBS})
add_library(lumirelle_game STATIC ${LUMI_GAME_SOURCES})
lumi_include_root(lumirelle_game PUBLIC ${LUMI_GAME_FOLDERS})
target_link_libraries(lumirelle_game PUBLIC engine)
# The maker's store page, opened from the home screen's more-apps button.
set(LUMI_MORE_APPS_URL "https://lumirelle.example/apps" CACHE STRING "Address of the maker's page of apps")
target_compile_definitions(lumirelle_game PRIVATE LUMI_MORE_APPS_URL="${LUMI_MORE_APPS_URL}")
lumi_target_defaults(lumirelle_game)

# The desktop side of what stands around the game: the ad, rating and analytics plugins, the host
# activity and the parental gate. Apart from both the engine and the game.
file(GLOB_RECURSE LUMI_PLATFORM_SOURCES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/platform/desktop/plugins/*.cpp
    ${PROJECT_SOURCE_DIR}/platform/desktop/host/*.cpp)
add_library(lumirelle_platform STATIC ${LUMI_PLATFORM_SOURCES})
lumi_include_root(lumirelle_platform PUBLIC platform/desktop/plugins platform/desktop/host)
target_link_libraries(lumirelle_platform PUBLIC lumirelle_game engine nlohmann_json::nlohmann_json)
lumi_target_defaults(lumirelle_platform)
