# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Builds the Debian package from the build tree, as `--target package` does, and checks what
# it holds: the programs (stripped), the files a desktop and a shell look for, the man pages
# in English and Japanese, the control fields a distribution's tools read, and no placeholder
# address; lintian, where installed, finds nothing to warn of. The maintainer is the tree's:
# the one a distributor gave, else (BUILDER) the builder's own address.
# Run as: cmake -DBUILD=<build tree> -DOUT=<scratch folder> -DVERSION=<version>
#               -DAPP_ID=<desktop id> -DMAINTAINER=<the tree's> [-DBUILDER=ON]
#               -P CheckDeb.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(
  COMMAND ${CMAKE_CPACK_COMMAND} --config "${BUILD}/CPackConfig.cmake" -G DEB -B "${OUT}"
  RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${log}")
endif()
file(GLOB packages "${OUT}/hizuke_${VERSION}_*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one hizuke_${VERSION}_<arch>.deb in ${OUT}, found: ${packages}")
endif()

execute_process(COMMAND dpkg-deb --contents ${packages} OUTPUT_VARIABLE contents
  COMMAND_ERROR_IS_FATAL ANY)
set(expected usr/bin/hizuke usr/bin/hizuke-cli usr/share/applications/${APP_ID}.desktop
  usr/share/metainfo/${APP_ID}.metainfo.xml usr/share/icons/hicolor/scalable/apps/hizuke.svg
  usr/share/icons/hicolor/256x256/apps/hizuke.png usr/share/icons/hicolor/16x16/apps/hizuke.png
  usr/share/man/man1/hizuke.1.gz usr/share/man/man1/hizuke-cli.1.gz
  usr/share/man/ja/man1/hizuke.1.gz usr/share/man/ja/man1/hizuke-cli.1.gz
  usr/share/bash-completion/completions/hizuke-cli usr/share/zsh/vendor-completions/_hizuke-cli
  usr/share/doc/hizuke/copyright usr/share/locale/ja/LC_MESSAGES/hizuke.mo)
foreach(path IN LISTS expected)
  if(NOT contents MATCHES " \\./${path}\n")
    message(FATAL_ERROR "the package lacks /${path}:\n${contents}")
  endif()
endforeach()
# The Japanese pages are the Japanese text, in UTF-8 (what man reads a page in by default).
foreach(page hizuke hizuke-cli)
  execute_process(COMMAND dpkg-deb --fsys-tarfile ${packages}
    COMMAND tar -xOf - ./usr/share/man/ja/man1/${page}.1.gz
    COMMAND gzip -dc
    OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
  string(FIND "${text}" ".SH 名前\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "/usr/share/man/ja/man1/${page}.1.gz is no Japanese page:\n${text}")
  endif()
endforeach()
# Nothing of the build itself: no tests, benchmarks or libraries for developers.
if(contents MATCHES "_tests|bench|/include/|\\.a\n|/lib/")
  message(FATAL_ERROR "the package holds files of the build:\n${contents}")
endif()

foreach(field Section Maintainer Depends Description)
  execute_process(COMMAND dpkg-deb --field ${packages} ${field} OUTPUT_VARIABLE ${field}
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(NOT Section STREQUAL "graphics")
  message(FATAL_ERROR "Section: ${Section}")
endif()
if(NOT Maintainer MATCHES "^[^<]+ <[^>]+@[^>]+>$")
  message(FATAL_ERROR "Maintainer is not 'Name <address>': ${Maintainer}")
endif()
if(NOT Maintainer STREQUAL "${MAINTAINER}")
  message(FATAL_ERROR "Maintainer is '${Maintainer}', not the tree's '${MAINTAINER}'")
endif()
# Computed from the programs' own needs, so the C and C++ run-time and Qt are there.
foreach(library libc6 libstdc\\+\\+6 libqt6widgets6)
  if(NOT Depends MATCHES "(^|, )${library} ")
    message(FATAL_ERROR "Depends lacks ${library}: ${Depends}")
  endif()
endforeach()
string(REGEX MATCHALL "\n" lines "${Description}")
list(LENGTH lines count)
if(count LESS 3)
  message(FATAL_ERROR "the description is a line, not a description: ${Description}")
endif()

# Stripped: no symbol table left in the programs.
execute_process(COMMAND dpkg-deb --extract ${packages} "${OUT}/root" COMMAND_ERROR_IS_FATAL ANY)
foreach(program hizuke hizuke-cli)
  file(READ "${OUT}/root/usr/bin/${program}" bytes HEX)
  string(HEX ".symtab" symtab)
  string(FIND "${bytes}" "${symtab}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "/usr/bin/${program} is not stripped")
  endif()
endforeach()

# No address that reaches nobody, in any file: the programs, the catalogue, the man pages,
# the AppStream data, the changelog.
file(GLOB_RECURSE files "${OUT}/root/*")
foreach(path IN LISTS files)
  file(STRINGS "${path}" placeholders REGEX "[.]invalid")
  if(placeholders)
    message(FATAL_ERROR "${path} names a placeholder address: ${placeholders}")
  endif()
endforeach()

# Debian's own checks, where installed: no error and no warning (notes for information stay).
# A package built for the builder's own machine names the builder's login there, which
# lintian, judging a distribution's maintainer, takes for no address to write to.
find_program(LINTIAN lintian)
if(LINTIAN)
  if(BUILDER)
    set(suppress --suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog,root-in-contact)
  endif()
  execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${suppress} ${packages}
    RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "lintian: ${report}")
  endif()
endif()
