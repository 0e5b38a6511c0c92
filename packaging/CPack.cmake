# SPDX-License-Identifier: MIT
# `cmake --build <tree> --target package`: a Debian package from a Linux tree; a zip and a
# setup program from the MinGW-w64 tree. Installed programs are stripped (7 MB of debug data
# shrink to what runs).
set(CPACK_PACKAGE_NAME hizuke)
set(CPACK_PACKAGE_VENDOR "${HIZUKE_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${HIZUKE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "renames JPEG files after the minute they were taken")
if(TARGET hizuke)
  set(contents "The package holds the Qt window (hizuke) and its command-line twin
(hizuke-cli), with man pages and bash and zsh completion.")
else()
  set(contents "The package holds the command-line program hizuke-cli, with man pages
and bash and zsh completion.")
endif()
set(CPACK_PACKAGE_DESCRIPTION "\
hizuke renames the JPEG files of one folder in a batch so that each name
starts with the minute the picture was taken (1999-04-14 09;05 DSC00012.JPG),
and takes those dates off again. The time comes from a time tag inside the
file, or else from the file's last-write time. An existing name is never
replaced.

${contents}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME hizuke-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
  # The zip unpacks into one folder of that name.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  # The setup program, where NSIS is installed (Debian's nsis) and the window is built.
  find_program(HIZUKE_MAKENSIS makensis)
  if(HIZUKE_MAKENSIS AND TARGET hizuke)
    list(APPEND CPACK_GENERATOR NSIS)
    # Our own script (packaging/windows/NSIS.template.in), and per generator what differs.
    set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
    set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/CPackGenerators.cmake)
    set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/app/hizuke.ico)
    set(CPACK_HIZUKE_PATH_ENTRY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/hizuke-path-entry.exe)
  endif()
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # None: cpack refuses to make the package, and says that it needs a maintainer.
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HIZUKE_DEB_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
