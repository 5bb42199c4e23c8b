# Installation and the Debian package.
include(GNUInstallDirs)

# The programs live together with their keyword file, which they find beside the executable;
# the commands in bin are links to them.
set(QUILLANE_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/quillane)
install(TARGETS quillane quillane-scan quillane-sigtool quillane-decoder
        RUNTIME DESTINATION ${QUILLANE_PROGRAM_DIR})
install(FILES ${CMAKE_BINARY_DIR}/app/Database_Official_Dic.dll DESTINATION ${QUILLANE_PROGRAM_DIR})
# The content models as in the build tree: the midsized one in its own subfolder.
set(installed_model_dir ${QUILLANE_PROGRAM_DIR}/${QUILLANE_CONTENT_MODEL_FOLDER})
install(FILES ${QUILLANE_CONTENT_MODEL_FILES} DESTINATION ${installed_model_dir})
install(FILES ${QUILLANE_CONTENT_MID_MODEL_FILES}
        DESTINATION ${installed_model_dir}/${QUILLANE_CONTENT_MID_MODEL_FOLDER})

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

# Manual pages, changelog, copyright, software-centre entry and bash completion.
set(QUILLANE_DEBIAN_RELEASE 1)
set(QUILLANE_DEBIAN_VERSION ${PROJECT_VERSION}-${QUILLANE_DEBIAN_RELEASE})
set(QUILLANE_MANUAL_DIR ${CMAKE_BINARY_DIR}/packaging/man)
add_subdirectory(packaging)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUILLANE_DEBIAN_RELEASE})
set(CPACK_PACKAGE_CONTACT "${PackageMaintainer}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PackageMaintainer}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${ProductSiteHost}/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lists media and text files whose paths match a signature list")
set(CPACK_PACKAGE_DESCRIPTION [[
Quillane walks a folder tree and lists every media or text file (pictures,
videos, torrents, text) whose full path contains a keyword of its encrypted
signature list. Paths are folded to Simplified Chinese and compared without
regard to case; * and ? in a keyword act as wildcards.

The package holds the desktop program, which has a Chinese user interface,
the terminal scanner quillane-scan for servers and scripts, with plain or
JSON Lines output, and quillane-sigtool, which makes and reads the keyword
file.]])
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The programs are built with debug information; the package carries them without it.
set(CPACK_STRIP_FILES ON)
# Libraries are found by dpkg-shlibdeps; data and plugins the program needs at run time are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# qt6-translations-l10n puts Qt's own texts in the window (the memo's edit menu, dialog buttons)
# in Chinese; bash-completion reads the completion of the terminal tools.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libopencc-data, qt6-qpa-plugins, qt6-translations-l10n, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
