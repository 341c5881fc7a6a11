# What every target of ours is built with, applied through lumi_target_defaults(): one set of
# warnings, and the sanitizers or the fuzzer's coverage when the build asks for them. Options are
# given per target, never globally, so the libraries we only link (GoogleTest, Benchmark) keep
# their own flags and a target that should not have an option does not get it by accident.
add_library(lumi_warnings INTERFACE)
target_compile_options(lumi_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused
    -Woverloaded-virtual -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
    # Numbers change type only where the code says so: a size from a signed count, a float from an
    # int, a narrowing that loses bits. And an override says it is one.
    -Wconversion -Wsign-conversion -Wold-style-cast -Wsuggest-override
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

add_library(lumi_instrumentation INTERFACE)
if(LUMI_SANITIZE)
    target_compile_options(lumi_instrumentation INTERFACE
        -fsanitize=${LUMI_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(lumi_instrumentation INTERFACE -fsanitize=${LUMI_SANITIZE})
endif()
# Every library a fuzzer links is instrumented for coverage; the fuzz programs themselves add
# libFuzzer's main (fuzz/CMakeLists.txt).
if(LUMI_FUZZ)
    target_compile_options(lumi_instrumentation INTERFACE -fsanitize=fuzzer-no-link)
endif()

function(lumi_target_defaults target)
    target_link_libraries(${target} PRIVATE lumi_warnings lumi_instrumentation lumi_hardening)
endfunction()

# An optimised native build is built the way Debian builds what it ships: the compile and link
# flags `dpkg-buildflags` gives with every hardening feature on (stack protector, fortified C
# library calls, format checks, read-only relocations bound at start-up), so the program the
# package carries is the one the tests ran. Its -g and -O2 are left to the build type, and its
# file-prefix map to a package build of the sources. Debug and instrumented builds go without:
# fortified calls need the optimiser and would be noise under a sanitizer.
add_library(lumi_hardening INTERFACE)
option(LUMI_HARDENING "Build optimised native programs with Debian's hardening flags" ON)
find_program(LUMI_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(LUMI_DPKG_BUILDFLAGS)
if(LUMI_HARDENING AND LUMI_DPKG_BUILDFLAGS AND NOT EMSCRIPTEN AND NOT LUMI_SANITIZE AND NOT LUMI_FUZZ
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(LUMI_HARDENING_FLAGS "")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${LUMI_DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
        endif()
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
        if(kind STREQUAL "LDFLAGS")
            target_link_options(lumi_hardening INTERFACE ${flags})
        else()
            target_compile_options(lumi_hardening INTERFACE ${flags})
        endif()
        list(APPEND LUMI_HARDENING_FLAGS ${flags})
    endforeach()
    message(STATUS "Hardening: ${LUMI_HARDENING_FLAGS}")
endif()
