# Install rules and the Debian package. The layout is Debian's for games: the program in games/,
# its assets in share/games/truckyard/ (found at run time relative to the program), the launcher
# entry, icons, software-centre entry, manual page, copyright and changelog where desktops, man
# and dpkg look for them.
#   cmake --install build/release --prefix ~/.local
#   cpack --config build/release/CPackConfig.cmake -B build/release    (or: cpack --preset release)
include(GNUInstallDirs)

set(TY_APP_ID com.truckyard.game)
set(TY_HOMEPAGE "https://truckyard.example.com" CACHE STRING "Project web address (software-centre entry)")
set(TY_BUGTRACKER "${TY_HOMEPAGE}/issues" CACHE STRING "Where players report problems (software-centre entry)")
set(TY_MAINTAINER "Truckyard Maintainers <maintainers@truckyard.example.com>" CACHE STRING
    "The package's maintainer: name and address (Debian control file, changelog)")
set(TY_INSTALL_BINDIR games CACHE STRING "Where the program is installed, under the prefix")
set(TY_INSTALL_ASSETSDIR ${CMAKE_INSTALL_DATADIR}/games/truckyard CACHE STRING
    "Where the assets are installed, under the prefix")
set(TY_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TY_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

# The texts that say how many levels there are take the number from the level files.
file(GLOB TY_LEVEL_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/levels/*.json)
list(LENGTH TY_LEVEL_FILES TY_LEVEL_COUNT)
math(EXPR TY_LAST_LEVEL "${TY_LEVEL_COUNT} - 1")

# Where the program looks for its assets, relative to its own directory.
file(RELATIVE_PATH TY_ASSETS_FROM_BINDIR ${CMAKE_INSTALL_PREFIX}/${TY_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TY_INSTALL_ASSETSDIR})
target_compile_definitions(ty_platform PUBLIC TY_ASSETS_FROM_BINDIR="${TY_ASSETS_FROM_BINDIR}")

configure_file(${TY_PACKAGING_DIR}/${TY_APP_ID}.metainfo.xml.in
               ${TY_PACKAGING_OUT}/${TY_APP_ID}.metainfo.xml @ONLY)
configure_file(${TY_PACKAGING_DIR}/truckyard.6.in ${TY_PACKAGING_OUT}/truckyard.6 @ONLY)
configure_file(${TY_PACKAGING_DIR}/copyright.in ${TY_PACKAGING_OUT}/copyright @ONLY)
configure_file(${TY_PACKAGING_DIR}/changelog.in ${TY_PACKAGING_OUT}/changelog @ONLY)

# PNG icons rendered from the hand-drawn SVG.
set(TY_ICON_SIZES 16 24 32 48 64 128 256 512)
find_program(RSVG_CONVERT rsvg-convert)
set(TY_ICON_PNGS "")
if(RSVG_CONVERT)
  foreach(size ${TY_ICON_SIZES})
    set(png ${TY_PACKAGING_OUT}/icons/${size}/${TY_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TY_PACKAGING_OUT}/icons/${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${TY_PACKAGING_DIR}/truckyard.svg
      DEPENDS ${TY_PACKAGING_DIR}/truckyard.svg
      COMMENT "Rendering the ${size}px icon" VERBATIM)
    list(APPEND TY_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert (Debian: librsvg2-bin) not found: only the scalable icon is installed")
endif()
# The manual page and the changelog are installed compressed, as Debian's are.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(TY_MAN_GZ ${TY_PACKAGING_OUT}/truckyard.6.gz)
set(TY_CHANGELOG_GZ ${TY_PACKAGING_OUT}/changelog.gz)
foreach(pair "truckyard.6;${TY_MAN_GZ}" "changelog;${TY_CHANGELOG_GZ}")
  list(GET pair 0 plain)
  list(GET pair 1 gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${GZIP_EXECUTABLE} -9nc ${TY_PACKAGING_OUT}/${plain} > ${gz}
    DEPENDS ${TY_PACKAGING_OUT}/${plain} COMMENT "Compressing ${plain}")
endforeach()
add_custom_target(ty_packaging_files ALL DEPENDS ${TY_ICON_PNGS} ${TY_MAN_GZ} ${TY_CHANGELOG_GZ})

install(TARGETS truckyard RUNTIME DESTINATION ${TY_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${TY_INSTALL_ASSETSDIR})
install(FILES ${TY_PACKAGING_OUT}/copyright ${TY_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${TY_PACKAGING_DIR}/${TY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TY_PACKAGING_OUT}/${TY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TY_PACKAGING_DIR}/truckyard.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TY_APP_ID}.svg)
install(FILES ${TY_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# --- The Debian package: dependencies of the program's shared libraries come from
# dpkg-shlibdeps; the fonts and the GL drivers are files the program opens itself. ---
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME truckyard)
set(CPACK_PACKAGE_VENDOR "The Truckyard developers")
set(CPACK_PACKAGE_CONTACT "${TY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D truck-parking game")
# dpkg's extended description (after the summary line): lines of at most 80 columns, each
# starting with a blank (which CPack adds), so the text is wrapped here.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Drive a truck through obstacle courses onto the finish pad without
touching the red-white fail zones: ${TY_LEVEL_COUNT} levels in a yard, a port, a city
and at night, rising from wide bays to tight reversing, slaloms, swinging
barrier arms and a forklift crossing.
.
Trucks are bought with the coins a win pays and equipped in the garage.
The game plays with keyboard, mouse, touch or a game controller, and
keeps replays of the best attempts.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${TY_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
