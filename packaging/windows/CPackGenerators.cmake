# SPDX-License-Identifier: MIT
# What differs between the Windows packages, read by cpack once for each generator: the setup
# program installs the programs' folder itself and is named for what it is.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "hizuke-${CPACK_PACKAGE_VERSION}-setup")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
