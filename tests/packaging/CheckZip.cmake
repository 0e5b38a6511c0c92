# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Builds the Windows zip from the MinGW-w64 tree, as `--target package` does, and checks it:
# one folder with the stripped programs, the licence and a README that Notepad shows right
# (UTF-8 with a byte-order mark, CRLF line ends), and a hizuke-cli.exe that runs.
# Run as: cmake -DBUILD=<build tree> -DOUT=<scratch folder> -DVERSION=<version>
#               -DRUN=<wine wrapper> [-DNOTICES=<other licence files>] -P CheckZip.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP --config "${BUILD}/CPackConfig.cmake" -B "${OUT}"
  RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
set(name hizuke-${VERSION}-windows-x86_64)
if(NOT result EQUAL 0 OR NOT EXISTS "${OUT}/${name}.zip")
  message(FATAL_ERROR "cpack did not write ${name}.zip: ${log}")
endif()

file(MAKE_DIRECTORY "${OUT}/unpacked")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${OUT}/${name}.zip"
  WORKING_DIRECTORY "${OUT}/unpacked" COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE files RELATIVE "${OUT}/unpacked" "${OUT}/unpacked/*")
list(SORT files)
set(expected ${name}/LICENSE.txt ${name}/README.txt ${name}/hizuke-cli.exe)
if(EXISTS "${BUILD}/bin/hizuke.exe")
  list(APPEND expected ${name}/hizuke.exe)
endif()
foreach(notice IN LISTS NOTICES)
  list(APPEND expected ${name}/${notice})
endforeach()
list(SORT expected)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the zip holds ${files}, not ${expected}")
endif()

set(readme "${OUT}/unpacked/${name}/README.txt")
file(READ "${readme}" head LIMIT 3 HEX)
if(NOT head STREQUAL "efbbbf")
  message(FATAL_ERROR "README.txt does not start with a UTF-8 byte-order mark")
endif()
# Byte by byte, in hex: a text read would drop the CRs.
file(READ "${readme}" text HEX)
string(REGEX REPLACE "(..)" " \\1" bytes "${text}")
string(REPLACE " 0d 0a" "" without_crlf "${bytes}")
string(FIND "${without_crlf}" " 0a" lone_lf)
if(without_crlf STREQUAL bytes OR NOT lone_lf EQUAL -1)
  message(FATAL_ERROR "README.txt has lines that do not end in CRLF")
endif()
file(STRINGS "${readme}" japanese REGEX "ライセンス")
if(NOT japanese)
  message(FATAL_ERROR "README.txt has no Japanese half")
endif()

execute_process(COMMAND "${RUN}" "${OUT}/unpacked/${name}/hizuke-cli.exe" --version
  RESULT_VARIABLE result OUTPUT_VARIABLE version ERROR_VARIABLE error)
if(NOT result EQUAL 0 OR NOT version STREQUAL "hizuke-cli ${VERSION}\n")
  message(FATAL_ERROR "the zip's hizuke-cli.exe --version gave ${result}: ${version}${error}")
endif()
