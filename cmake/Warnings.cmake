# One set of warnings for every target of ours, applied through lumi_target_defaults().
add_library(lumi_warnings INTERFACE)
target_compile_options(lumi_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused
    -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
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
