# The browser build (configured with the toolchain file scripts/web-deps.sh writes). The pictures
# and sounds are drawn by the native asset generator, which needs cairo and LAME: a native build
# makes them and this build packages that folder as it is.
set(LUMI_WEB_ASSETS "${PROJECT_SOURCE_DIR}/build/release/resources" CACHE PATH
    "A native build's resources folder (its manifest.json last written) to package into the page")
# A tree for the WebAssembly tests alone (scripts/web-kernel-tests.sh) needs no pictures: without
# them it has no page.
set(LUMI_WEB_PAGE ON)
if(NOT EXISTS "${LUMI_WEB_ASSETS}/manifest.json")
    if(NOT LUMI_WEB_TESTS)
        message(FATAL_ERROR "LUMI_WEB_ASSETS: no manifest.json in ${LUMI_WEB_ASSETS}; build a native tree's "
            "lumirelle_assets first (scripts/web.sh does)")
    endif()
    message(STATUS "LUMI_WEB_ASSETS: no manifest.json in ${LUMI_WEB_ASSETS}: the page is left out, the tests are built")
    set(LUMI_WEB_PAGE OFF)
endif()
set(LUMI_ASSET_DIR ${LUMI_WEB_ASSETS})
# The desktop runner waits for the assets target; here they are already made.
add_custom_target(lumirelle_assets)

# After platform/: the desktop runner (windows, signals, pipes, libpng) is not a browser program,
# so only the script library of platform/ is built, and the web host beside it.
function(lumi_web_targets)
    set_target_properties(lumirelle PROPERTIES EXCLUDE_FROM_ALL ON)
    if(NOT LUMI_WEB_PAGE)
        return()
    endif()
    add_subdirectory(${PROJECT_SOURCE_DIR}/platform/web ${PROJECT_BINARY_DIR}/platform/web)
endfunction()
