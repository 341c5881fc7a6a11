# The Debian packages: scripts/debian-package.sh BUILD OUT stages this build's install rules and
# wraps them with dpkg-deb into lumirelle_<version>_<arch>.deb (the program, its menu entry, icons,
# description and manual page) and lumirelle-data_<version>_all.deb (the pictures and sounds,
# the same on every processor, which the program's package depends on at its own version). The
# control fields, the copyright and the changelog are in platform/desktop/data/debian. What the
# script needs to know of this build it reads from the file written here.
#
# The packages are not made by cpack: its DEB generator cannot write a Multi-Arch field, and the
# data package must say "Multi-Arch: foreign" so that the program of another architecture (the
# arm64 one on an amd64 machine, say) can depend on it; dpkg-gencontrol and dpkg-shlibdeps also
# fill in the fields from Debian's own templates, as a package built by Debian's tools has them.

set(LUMI_DEBIAN_DATA ${PROJECT_SOURCE_DIR}/platform/desktop/data/debian)

# The changelog's newest version is the package's: it must be the project's.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LUMI_DEBIAN_DATA}/changelog)
file(STRINGS ${LUMI_DEBIAN_DATA}/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^lumirelle \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "${LUMI_DEBIAN_DATA}/changelog starts at '${newest}', not at version ${PROJECT_VERSION}")
endif()

# Debian's name of the processor the program is built for.
if(CMAKE_CROSSCOMPILING)
    set(processors aarch64 arm64 x86_64 amd64 armv7l armhf i686 i386)
    list(FIND processors ${CMAKE_SYSTEM_PROCESSOR} at)
    if(at LESS 0)
        message(FATAL_ERROR "no Debian architecture known for ${CMAKE_SYSTEM_PROCESSOR}")
    endif()
    math(EXPR at "${at} + 1")
    list(GET processors ${at} LUMI_DEBIAN_ARCH)
else()
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE LUMI_DEBIAN_ARCH
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()

# The data package is made by a native build only: a build for another processor shares it.
if(CMAKE_CROSSCOMPILING)
    set(LUMI_DEBIAN_PACKAGES "lumirelle")
else()
    set(LUMI_DEBIAN_PACKAGES "lumirelle lumirelle-data")
endif()

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/debian-package.env CONTENT
"# Written by cmake/Package.cmake for scripts/debian-package.sh.
version='${PROJECT_VERSION}'
architecture='${LUMI_DEBIAN_ARCH}'
strip='${CMAKE_STRIP}'
c_compiler='${CMAKE_C_COMPILER}'
source_dir='${PROJECT_SOURCE_DIR}'
assets='${LUMI_ASSET_DIR}'
packages='${LUMI_DEBIAN_PACKAGES}'
")
