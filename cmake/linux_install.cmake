# The Linux install (`cmake --install`) and its Debian package (`cpack -G DEB`).
# Install: the program finds its data at ../share/yojishot/data from bin/,
# so both folders are fixed; any prefix works, and the installed copy can be
# moved as a whole. Saves never go there (see src/media/game_folders.h).
set(YOJISHOT_APP_ID "org.yojishot.yojishot" CACHE STRING "AppStream id of the game")
configure_file(dist/yojishot.metainfo.xml.in ${CMAKE_BINARY_DIR}/${YOJISHOT_APP_ID}.metainfo.xml @ONLY)
install(TARGETS yojishot RUNTIME DESTINATION bin)
install(FILES ${ASSET_OUTPUTS} ${DATA_DIR}/icon.png DESTINATION share/yojishot/data)
install(FILES dist/yojishot.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/${YOJISHOT_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size ${ICON_SIZES})
  install(FILES ${ICON_DIR}/yojishot-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME yojishot.png)
endforeach()
# The manual page, with the version filled in, and the licence.
configure_file(dist/yojishot.6.in ${CMAKE_BINARY_DIR}/yojishot.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/yojishot.6 DESTINATION share/man/man6)
install(FILES LICENSE DESTINATION share/doc/yojishot)
# The rendered tunes hold the soundfont's samples: its notice and licence
# travel with them.
install(FILES dist/COPYING.music DESTINATION share/doc/yojishot)
set(GPL2_TEXT /usr/share/common-licenses/GPL-2 CACHE FILEPATH "The GNU GPL version 2, shipped with the rendered tunes")
if(NOT EXISTS ${GPL2_TEXT})
  message(FATAL_ERROR "${GPL2_TEXT} is missing: the rendered tunes must ship the licence of their soundfont (GPL-2)")
endif()
install(FILES ${GPL2_TEXT} DESTINATION share/doc/yojishot RENAME GPL-2)

# `cpack -G DEB` in the build folder: a Debian package whose library
# dependencies come from the program itself, plus the font it looks for at
# run time (the tunes come rendered). dist/debian/layout.cmake moves the
# program to /usr/games and makes the copyright file, the changelog and the
# compressed manual page.
set(CPACK_PACKAGE_NAME yojishot)
set(CPACK_PACKAGE_VENDOR "The Yojishot developers")
set(CPACK_PACKAGE_CONTACT "The Yojishot developers <yojishot@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shooting quiz on Japanese four-character idioms")
set(CPACK_PACKAGE_DESCRIPTION "Kanji blocks scroll across the top of the screen: move the cannon with the
mouse and shoot the letters that spell one of the round's three yojijukugo
(four-character idioms) into the answer row, while stones and bombs fall.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY yojishot)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
# The package's own revision (1.1.0-1, -2, ... as the packaging changes)
# is the one its changelog begins with.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS dist/debian/changelog)
file(STRINGS dist/debian/changelog DEBIAN_CHANGELOG_TOP LIMIT_COUNT 1)
if(DEBIAN_CHANGELOG_TOP MATCHES "^yojishot \\([^)]*-([^)-]+)\\)")
  set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_1})
endif()
set(CPACK_YOJISHOT_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/dist/debian/layout.cmake)
include(CPack)
