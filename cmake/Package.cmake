# The Debian package: `cpack -G DEB` in a build folder wraps the install rules (the program, its
# resources, the menu entry, icon, metainfo and manual page) into lumirelle_<version>_<arch>.deb,
# installed under /usr. Its Depends line is worked out from the program itself by dpkg-shlibdeps
# (from dpkg-dev, with `file`; scripts/install-deps.sh installs both), so it names the SDL2
# libraries the binary really links against, at the versions this machine built it with.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumirelle)
set(CPACK_PACKAGE_VENDOR "Lumirelle")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A package is for players: no debug sections in the program (the build tree keeps them).
set(CPACK_STRIP_FILES ON)

# The first line is the summary apt shows in a list; the rest is what a parent reads before
# installing it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "salon game for young children")
set(CPACK_PACKAGE_DESCRIPTION
    "After a splash picture and an animated home screen the child picks one of
three activities from a carousel and plays with the character in it: a spa
facial with twelve tools on a sliding tray, makeup with eleven kinds of item,
and dress-up with seven. There is no score, no lock and no end.

A small settings bar in every activity switches the music and saves a picture
of the character to the pictures folder. Nothing is sent anywhere: the game
keeps no identifiers, shows no advertising unless started with --ads house,
and every address outside the game waits for a grown-up first.")

set(CPACK_DEBIAN_PACKAGE_NAME lumirelle)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lumirelle developers <games@lumirelle.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The homepage is the one the software centre shows, read from the metainfo so the two agree (and
# read again whenever the metainfo changes).
set(LUMI_METAINFO_FILE ${PROJECT_SOURCE_DIR}/platform/desktop/data/org.lumirelle.Lumirelle.metainfo.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LUMI_METAINFO_FILE})
file(READ ${LUMI_METAINFO_FILE} LUMI_METAINFO)
if(LUMI_METAINFO MATCHES "<url type=\"homepage\">([^<]+)</url>")
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CMAKE_MATCH_1})
endif()

include(CPack)
