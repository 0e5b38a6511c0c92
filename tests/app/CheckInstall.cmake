# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Installs the build into a scratch prefix and checks that a desktop gets a launcher from it:
# the program, a valid desktop entry that starts it, and its icon in the hicolor theme, at
# every size and as SVG; and that man, bash and zsh find their files.
# Run as: cmake -DBUILD=<build tree> -DPREFIX=<scratch folder> -DAPP_ID=<desktop id>
#               -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(entry_path share/applications/${APP_ID}.desktop)
set(expected bin/hizuke bin/hizuke-cli ${entry_path} share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/hizuke.svg share/man/man1/hizuke.1.gz
  share/man/man1/hizuke-cli.1.gz share/bash-completion/completions/hizuke-cli
  share/zsh/vendor-completions/_hizuke-cli share/doc/hizuke/copyright
  share/locale/ja/LC_MESSAGES/hizuke.mo)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/hizuke.png)
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# The installed program finds its catalogues under the prefix it lies in.
file(MAKE_DIRECTORY "${PREFIX}/check/b.jpg")
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=ja_JP.UTF-8
  "${PREFIX}/bin/hizuke-cli" short-to-long "${PREFIX}/check" ERROR_VARIABLE said)
if(NOT said MATCHES "ﾌｧｲﾙ .*/check/b.jpg は開けません[.]")
  message(FATAL_ERROR "the installed hizuke-cli does not speak Japanese in ja_JP.UTF-8: ${said}")
endif()

file(STRINGS "${PREFIX}/${entry_path}" entry)
foreach(line "Exec=hizuke" "Icon=hizuke" "Type=Application")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
# A Japanese desktop and software centre show Japanese names and summaries.
foreach(key "Name[ja]" "Comment[ja]")
  string(REPLACE "[" "\\[" pattern "${key}")
  string(REPLACE "]" "\\]" pattern "${pattern}")
  if(NOT entry MATCHES "(^|;)${pattern}=[^;]")
    message(FATAL_ERROR "the desktop entry lacks ${key}")
  endif()
endforeach()
file(READ "${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml" metainfo)
foreach(element name summary)
  if(NOT metainfo MATCHES "<${element} xml:lang=\"ja\">[^<]+</${element}>")
    message(FATAL_ERROR "the AppStream data lacks a Japanese <${element}>")
  endif()
endforeach()

find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} "${PREFIX}/${entry_path}"
    RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(NOT result EQUAL 0 OR report MATCHES "error|hint")
    message(FATAL_ERROR "desktop-file-validate: ${report}")
  endif()
endif()
