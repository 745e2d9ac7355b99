# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (cmake --build --preset package --target package, or
# scripts/package): everything `cmake --install` puts under /usr, with the
# dependencies that dpkg-shlibdeps finds from the libraries the binaries link.
set(ONDRIX_HOMEPAGE "https://github.com/ondrix/ondrix" CACHE STRING
  "Home page named by the package and the AppStream data")
set(ONDRIX_PACKAGE_MAINTAINER "The Ondrix developers <ondrix@users.noreply.github.com>" CACHE STRING
  "Maintainer field of the Debian package; the change log names the same")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondrix)
set(CPACK_PACKAGE_VENDOR "The Ondrix developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for Yamaha XG tone generators")
set(CPACK_PACKAGE_DESCRIPTION [=[
Ondrix edits the Yamaha XG tone generators (MU80, MU50, DB50XG, SW60XG and
any XG Level 1 device) over MIDI. Its window is a picture of the front panel
with knobs, switches, level bars, a keyboard and an envelope display; every
change is sent at once as an XG System Exclusive or controller message.

It saves and loads whole setups, exports them as Standard MIDI Files or SYX
bulk files, merges the setup at the start of a song and plays the song.
ondrix-cli does the same from a terminal or a script.]=])
# The manual page and the doc-base entry name the manual's folder under the
# install prefix, which a package must have as /usr (the package preset sets it).
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
if(NOT CMAKE_INSTALL_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
  message(STATUS "The Debian package wants CMAKE_INSTALL_PREFIX=/usr (now ${CMAKE_INSTALL_PREFIX}): "
    "build it with the package preset")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ONDRIX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ONDRIX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps adds FluidSynth and libsndfile; the built-in synth needs a
# General MIDI SoundFont besides, and sounds fuller with the larger one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont | sf2-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fluid-soundfont-gm")
# The playback and timer libraries are private to the package: no shlibs
# file, and dpkg-shlibdeps finds them beside the binaries.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
