# One set of warnings for every target of ours, applied through lumi_target_defaults().
add_library(lumi_warnings INTERFACE)
target_compile_options(lumi_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused
    -Woverloaded-virtual -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
    # At -O3 gcc's null-dereference analysis flags paths inside library headers (nlohmann-json,
    # std::string) that cannot be taken; the other builds keep the warning.
    $<$<NOT:$<CONFIG:Release>>:-Wnull-dereference>)
# gcc 12 reports overlapping copies inside std::string's operator+ at -O3 that cannot happen (a
# known false positive of its restrict analysis); it would fail optimised builds of correct code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(lumi_warnings INTERFACE -Wno-restrict)
endif()
if(LUMI_WERROR)
    target_compile_options(lumi_warnings INTERFACE -Werror)
endif()

if(LUMI_SANITIZE)
    add_compile_options(-fsanitize=${LUMI_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${LUMI_SANITIZE})
endif()

function(lumi_target_defaults target)
    target_link_libraries(${target} PRIVATE lumi_warnings)
endfunction()
