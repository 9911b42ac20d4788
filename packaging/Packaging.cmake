# Install rules and the Debian package. The layout follows GNUInstallDirs: the program in bin/,
# its assets in share/truckyard/ (found at run time relative to the program), the launcher entry,
# icons, software-centre entry and manual page where desktops and man look for them.
#   cmake --install build/release --prefix ~/.local
#   cd build/release && cpack -G DEB          (or: cpack --preset release)
include(GNUInstallDirs)

set(TY_APP_ID com.truckyard.game)
set(TY_HOMEPAGE "https://truckyard.example.com" CACHE STRING "Project web address (software-centre entry)")
set(TY_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TY_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

# Where the program looks for its assets, relative to its own directory.
file(RELATIVE_PATH TY_ASSETS_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/truckyard)
target_compile_definitions(ty_platform PUBLIC TY_ASSETS_FROM_BINDIR="${TY_ASSETS_FROM_BINDIR}")

configure_file(${TY_PACKAGING_DIR}/${TY_APP_ID}.metainfo.xml.in
               ${TY_PACKAGING_OUT}/${TY_APP_ID}.metainfo.xml @ONLY)
configure_file(${TY_PACKAGING_DIR}/truckyard.6.in ${TY_PACKAGING_OUT}/truckyard.6 @ONLY)

# PNG icons rendered from the hand-drawn SVG.
set(TY_ICON_SIZES 64 128 256 512)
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
# The manual page is installed compressed, as Debian's man pages are.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(TY_MAN_GZ ${TY_PACKAGING_OUT}/truckyard.6.gz)
add_custom_command(OUTPUT ${TY_MAN_GZ}
  COMMAND ${GZIP_EXECUTABLE} -9nc ${TY_PACKAGING_OUT}/truckyard.6 > ${TY_MAN_GZ}
  DEPENDS ${TY_PACKAGING_OUT}/truckyard.6 COMMENT "Compressing the manual page")
add_custom_target(ty_packaging_files ALL DEPENDS ${TY_ICON_PNGS} ${TY_MAN_GZ})

install(TARGETS truckyard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/truckyard)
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
set(CPACK_PACKAGE_CONTACT "The Truckyard developers <dev@truckyard.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D truck-parking game")
set(CPACK_PACKAGE_DESCRIPTION "Drive a truck through obstacle courses onto the finish pad: \
24 levels, a garage of trucks bought with coins, keyboard, mouse, touch and gamepad controls.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${TY_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
