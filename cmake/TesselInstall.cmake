# Installation and the Debian package: the five programs in bin/, and for each
# of the four windowed programs its icon and desktop entry.
include(GNUInstallDirs)

set(TESSEL_WINDOWED_PROGRAMS Tessel Tessel_Dialogue Zarnick Dorvane)

install(TARGETS ${TESSEL_WINDOWED_PROGRAMS} tessel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(program IN LISTS TESSEL_WINDOWED_PROGRAMS)
    install(FILES ${PROJECT_SOURCE_DIR}/data/icons/${program}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${PROJECT_SOURCE_DIR}/data/applications/${program}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()

set(CPACK_PACKAGE_NAME tessel)
set(CPACK_PACKAGE_VENDOR "Tessel")
set(CPACK_PACKAGE_CONTACT "The Tessel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Editors for the cartridge image of an SNES farm-life game")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessel (map editor with its area properties window), Tessel_Dialogue (dialogue editor),
Zarnick (tile-picker menu designer), Dorvane (door-destination editor) and
tessel-cli (the command line) edit a LoROM cartridge image (.SMC/.SFC) in place.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package carries the programs, not their debugging information.
set(CPACK_STRIP_FILES ON)
# The Qt 6 and C++ runtime libraries the programs link, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
