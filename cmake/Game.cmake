# The game: one library from its subsystem folders. Its headers are included by folder
# ("app/GameApp.hpp", "screens/Main_Screen.hpp").
set(LUMI_GAME_FOLDERS app bridge screens panel activities)
list(TRANSFORM LUMI_GAME_FOLDERS PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE LUMI_GAME_SOURCE_GLOBS)
list(TRANSFORM LUMI_GAME_SOURCE_GLOBS APPEND /*.cpp)
file(GLOB_RECURSE LUMI_GAME_SOURCES CONFIGURE_DEPENDS ${LUMI_GAME_SOURCE_GLOBS})
add_library(lumirelle_game STATIC ${LUMI_GAME_SOURCES})
lumi_include_root(lumirelle_game PUBLIC ${LUMI_GAME_FOLDERS})
target_link_libraries(lumirelle_game PUBLIC engine)
# The maker's store page, opened from the home screen's more-apps button. Empty (no page yet): the
# button opens the grown-ups' corner's About page, through the gate, instead of an address that
# does not exist.
set(LUMI_MORE_APPS_URL "" CACHE STRING "Address of the maker's page of apps (empty: none)")
target_compile_definitions(lumirelle_game PRIVATE LUMI_MORE_APPS_URL="${LUMI_MORE_APPS_URL}")
lumi_target_defaults(lumirelle_game)

# What stands around the game on every platform: the house-ad, rating-prompt and analytics
# plugins (platform/plugins), the parental gate, the overlays and the fixed clock they run on, and
# the host core every host starts the engine and the game through, steps and follows its output
# with (platform/host). Apart from both the engine and the game; a host (platform/desktop,
# platform/web, platform/template) adds its output, input, files and activity.
file(GLOB LUMI_HOST_SOURCES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/platform/plugins/*.cpp
    ${PROJECT_SOURCE_DIR}/platform/host/*.cpp)
add_library(lumirelle_host STATIC ${LUMI_HOST_SOURCES})
lumi_include_root(lumirelle_host PUBLIC platform/plugins platform/host)
# The store's rating page. Empty (none yet): the game says it cannot be rated, and no rating prompt
# is shown.
set(LUMI_RATING_URL "" CACHE STRING "Address of the store's rating page (empty: none)")
target_compile_definitions(lumirelle_host PRIVATE LUMI_RATING_URL="${LUMI_RATING_URL}"
    LUMI_VERSION="${PROJECT_VERSION}")
target_link_libraries(lumirelle_host PUBLIC lumirelle_game lumirelle_text lumirelle_script engine_compositor engine_null engine
    nlohmann_json::nlohmann_json)
lumi_target_defaults(lumirelle_host)

# The desktop's host: its activity (exit dialog, loading bar, shares copied into the pictures
# folder on a worker thread) and the one entry the runner starts the game with.
file(GLOB LUMI_DESKTOP_HOST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/desktop/host/*.cpp)
add_library(lumirelle_desktop_host STATIC ${LUMI_DESKTOP_HOST_SOURCES})
lumi_include_root(lumirelle_desktop_host PUBLIC platform/desktop/host)
target_link_libraries(lumirelle_desktop_host PUBLIC lumirelle_host)
lumi_target_defaults(lumirelle_desktop_host)

# The browser's host around the game (its activity, its platform, the page behind a small
# interface): no browser call in it, so it builds natively too, where its tests run;
# the browser build adds the page's side (platform/web/CMakeLists.txt).
set(LUMI_WEB_HOST_SOURCES WebGameHost WebHostActivity WebPage WebPlatform)
list(TRANSFORM LUMI_WEB_HOST_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/platform/web/)
list(TRANSFORM LUMI_WEB_HOST_SOURCES APPEND .cpp)
add_library(lumirelle_web_host STATIC ${LUMI_WEB_HOST_SOURCES})
lumi_include_root(lumirelle_web_host PUBLIC platform/web)
target_link_libraries(lumirelle_web_host PUBLIC lumirelle_host engine_null)
lumi_target_defaults(lumirelle_web_host)
