# Installation and the Debian package.
include(GNUInstallDirs)

# The programs live together with their keyword file, which they find beside the executable;
# the commands in bin are links to them.
set(QUILLANE_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/quillane)
install(TARGETS quillane quillane-scan quillane-sigtool RUNTIME DESTINATION ${QUILLANE_PROGRAM_DIR})
install(FILES ${CMAKE_BINARY_DIR}/app/Database_Official_Dic.dll DESTINATION ${QUILLANE_PROGRAM_DIR})

set(link_dir ${CMAKE_BINARY_DIR}/command-links)
file(MAKE_DIRECTORY ${link_dir})
foreach(program quillane quillane-scan quillane-sigtool)
  file(CREATE_LINK ../${CMAKE_INSTALL_LIBDIR}/quillane/${program} ${link_dir}/${program} SYMBOLIC)
  install(FILES ${link_dir}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

install(FILES app/quillane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS QUILLANE_ICON_SIZES)
  install(FILES app/pictures/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quillane.png)
endforeach()
install(FILES app/pictures/quillane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ContactMailAddress}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lists media and text files whose paths match a signature list")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Libraries are found by dpkg-shlibdeps; data and plugins the program needs at run time are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libopencc-data, qt6-qpa-plugins, fonts-noto-cjk")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
