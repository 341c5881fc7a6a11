# The game's parts are included by folder ("app/GameApp.hpp", "platform/desktop/host/DesktopHost.hpp").
# Handing a target the repository root as its include path would let it include anything, the
# desktop host and the tests among them, and only habit would keep the layers apart. Instead each
# part gets a folder of its own in the build tree holding links to just its source folders; a
# target sees those of the parts it links and nothing else, so a game file that includes the
# desktop host does not compile.
function(lumi_include_root target scope)
    set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
    foreach(folder ${ARGN})
        if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
            message(FATAL_ERROR "${target}: no source folder ${folder}")
        endif()
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()
