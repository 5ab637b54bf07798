# The Debian package, built by CPack from the normal build's artefacts
# (scripts/package.sh): build/tendra_<version>_amd64.deb. Everything goes where
# Debian's hosts and desktops look; the dependencies come from dpkg-shlibdeps.
#
# lintian (also with --pedantic) finds no error and no warning; the package test
# fails on either. What it still says, as information only, and why it stays:
# - hardening-no-bindnow, hardening-no-fortify-functions, on all four ELF files: the
#   project compiles with CMake's Release flags, not Debian's dpkg-buildflags.
#   Taking those up (-D_FORTIFY_SOURCE=2 recompiles JUCE and all of Tendra for every
#   target; -z now binds every symbol at load) is a build decision of its own.
# appstreamcli validate passes; with --pedantic it notes the capital T in the
# component ID dev.tendra.Tendra, which is also the menu entry's file name that
# scripts/install.sh has always used.

# TENDRA_RELEASE_DATE and TENDRA_MAINTAINER are set beside the version (CMakeLists.txt).
if(NOT TENDRA_RELEASE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    message(FATAL_ERROR "TENDRA_RELEASE_DATE \"${TENDRA_RELEASE_DATE}\" is no YYYY-MM-DD date")
endif()
if(NOT TENDRA_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
    message(FATAL_ERROR "TENDRA_MAINTAINER \"${TENDRA_MAINTAINER}\" is no \"Name <address>\"")
endif()

# The changelog wants the date in RFC 2822 form, help2man as a timestamp (date also
# refuses a day that does not exist).
execute_process(COMMAND date -u -R -d "${TENDRA_RELEASE_DATE} 12:00"
    OUTPUT_VARIABLE TENDRA_RELEASE_DATE_RFC OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u +%s -d "${TENDRA_RELEASE_DATE} 12:00"
    OUTPUT_VARIABLE tendra_release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
    message(FATAL_ERROR "missing help2man: install the Debian package help2man (scripts/setup.sh does)")
endif()

# Files written at build time: the version, date and maintainer filled in, man pages
# and the changelog compressed as Debian wants them (gzip -n: no name or time inside).
set(tendra_pkg "${CMAKE_BINARY_DIR}/packaging")
configure_file(packaging/dev.tendra.Tendra.metainfo.xml.in "${tendra_pkg}/dev.tendra.Tendra.metainfo.xml" @ONLY)
configure_file(packaging/tendra.1.in "${tendra_pkg}/tendra.1" @ONLY)
configure_file(packaging/changelog.in "${tendra_pkg}/changelog" @ONLY)
configure_file(packaging/copyright.in "${tendra_pkg}/copyright" @ONLY)

add_custom_command(OUTPUT "${tendra_pkg}/tendra-render.1"
    COMMAND "${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=${tendra_release_epoch}
            "${HELP2MAN}" --no-info --section 1 --source "Tendra ${PROJECT_VERSION}"
            --name "render an audio file through Tendra offline"
            --include "${CMAKE_CURRENT_SOURCE_DIR}/packaging/tendra-render.h2m"
            --output "${tendra_pkg}/tendra-render.1" "$<TARGET_FILE:tendra-render>"
    DEPENDS tendra-render packaging/tendra-render.h2m
    COMMENT "Writing tendra-render(1) from tendra-render --help"
    VERBATIM)

set(tendra_gzipped "")
foreach(name tendra.1 tendra-render.1 changelog)
    add_custom_command(OUTPUT "${tendra_pkg}/${name}.gz"
        COMMAND gzip -9 -n -c "${tendra_pkg}/${name}" > "${tendra_pkg}/${name}.gz"
        DEPENDS "${tendra_pkg}/${name}")
    list(APPEND tendra_gzipped "${tendra_pkg}/${name}.gz")
endforeach()
add_custom_target(tendra-package-files ALL DEPENDS ${tendra_gzipped})

# --- What the package holds (paths below CPack's /usr) -----------------------------
set(tendra_artefacts "$<TARGET_FILE_DIR:TendraCore>")

# The licence sits in /usr/share/doc/tendra/copyright; the bundles' own copies (for
# installs into the home folder) would be extra licence files here.
install(DIRECTORY "${tendra_artefacts}/VST3/Tendra.vst3" DESTINATION lib/vst3
    PATTERN LICENSE EXCLUDE PATTERN Resources EXCLUDE)
install(DIRECTORY "${tendra_artefacts}/LV2/Tendra.lv2" DESTINATION lib/lv2
    PATTERN LICENSE EXCLUDE)
install(PROGRAMS "${tendra_artefacts}/Standalone/Tendra" DESTINATION bin RENAME tendra)
install(PROGRAMS "$<TARGET_FILE:tendra-render>" DESTINATION bin)
install(FILES packaging/tendra.desktop DESTINATION share/applications RENAME dev.tendra.Tendra.desktop)
install(FILES packaging/tendra.svg DESTINATION share/icons/hicolor/scalable/apps RENAME dev.tendra.Tendra.svg)
install(FILES "${tendra_pkg}/dev.tendra.Tendra.metainfo.xml" DESTINATION share/metainfo)
install(FILES "${tendra_pkg}/tendra.1.gz" "${tendra_pkg}/tendra-render.1.gz" DESTINATION share/man/man1)
install(FILES "${tendra_pkg}/copyright" "${tendra_pkg}/changelog.gz" DESTINATION share/doc/tendra)

# CPack strips only what install(TARGETS) installs; these are copied files, so they
# are stripped here, the way dh_strip does it.
install(CODE "set(tendra_strip \"${CMAKE_STRIP}\")")
install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP)
        set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
        foreach(library lib/vst3/Tendra.vst3/Contents/x86_64-linux/Tendra.so lib/lv2/Tendra.lv2/libTendra.so)
            execute_process(COMMAND "${tendra_strip}" --remove-section=.comment --remove-section=.note
                                    --strip-unneeded "${root}/${library}" COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
        foreach(program bin/tendra bin/tendra-render)
            execute_process(COMMAND "${tendra_strip}" --remove-section=.comment --remove-section=.note
                                    "${root}/${program}" COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()
]])

# --- The package -------------------------------------------------------------------
# cpack packs what is built and never starts a build itself (the package test runs it).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tendra)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR Tendra)
set(CPACK_PACKAGE_CONTACT "${TENDRA_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "audio effect played by a living reaction-diffusion pattern")
set(CPACK_PACKAGE_DESCRIPTION [[
Tendra is an audio effect in which a living pattern plays the controls. Spots,
stripes and fronts grow and move in a small reaction-diffusion field; points,
curves and moving dots read it and turn a filter, a grain cloud, a frequency
shifter, a delay and reverb, the stereo image and the output level. MIDI notes
paint spots into the field, and the field can leave as MIDI control changes.

This package holds the VST3 and LV2 plug-ins, the standalone application
(JACK or ALSA) and tendra-render, which plays audio files through Tendra
offline.]])

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tendra.dev)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# JUCE opens these with dlopen, where dpkg-shlibdeps cannot see them: X11 and its
# extension library for any window (the standalone, the plug-ins' editors); cursors,
# screens and JACK only when present.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libjack-jackd2-0 | libjack0, libxcursor1, libxinerama1, libxrandr2")

include(CPack)
