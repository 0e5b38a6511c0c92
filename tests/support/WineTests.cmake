# SPDX-License-Identifier: MIT
# What only the Windows tree tests, under Wine: the prefixes the programs run in (code page
# 932, an English one, densities of 144 and 192), the window's variants in them, names Wine
# shows from a Linux file system, hizuke-cli.exe against the Linux build, the setup program
# and the zip. Included by tests/CMakeLists.txt, whose folder the paths below are relative to.
set(tests ${CMAKE_CURRENT_SOURCE_DIR})

# A second prefix, of an English system (code page 1252), for the English texts.
set(HIZUKE_ENGLISH_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix-english)
set(HIZUKE_ENGLISH_ENVIRONMENT "HIZUKE_WINEPREFIX=${HIZUKE_ENGLISH_WINEPREFIX}"
  "HIZUKE_WINE_LOCALE=en_US.UTF-8" "TZ=Asia/Tokyo")
add_test(NAME windows.wine_prefix_english
  COMMAND ${CMAKE_COMMAND} -E env ${HIZUKE_ENGLISH_ENVIRONMENT}
          ${PROJECT_SOURCE_DIR}/scripts/lib/wine-run wineboot --init)
set_tests_properties(windows.wine_prefix_english PROPERTIES FIXTURES_SETUP wine_prefix_english)

# The language chosen where the display language and the code page differ: 932 under an
# English display, a Japanese display over 1252.
foreach(mix "ja_JP.UTF-8;en_US.UTF-8;cp932_english_display"
            "en_US.UTF-8;ja_JP.UTF-8;cp1252_japanese_display")
  list(GET mix 0 code_page_locale)
  list(GET mix 1 display_locale)
  list(GET mix 2 title)
  add_test(NAME windows.language_tests.${title} COMMAND language_tests)
  set_tests_properties(windows.language_tests.${title} PROPERTIES
    ENVIRONMENT "${HIZUKE_TEST_ENVIRONMENT};HIZUKE_WINE_LOCALE=${code_page_locale};HIZUKE_WINE_MESSAGES=${display_locale}"
    FIXTURES_REQUIRED wine_prefix)
endforeach()

# Names a Linux file system holds and Windows does not allow, as Wine shows them.
add_test(NAME windows.unix_names
  COMMAND ${tests}/runtime/win32/UnixNames.sh $<TARGET_FILE:hizuke-cli>)
set_tests_properties(windows.unix_names PROPERTIES
  ENVIRONMENT "${HIZUKE_TEST_ENVIRONMENT}" FIXTURES_REQUIRED wine_prefix)

# Entries that are no files, as Wine shows them: none is opened. Alone, because it waits for
# the Wine server the other tests share to go, so that it can trace a server of its own.
add_test(NAME windows.unix_entries
  COMMAND ${tests}/runtime/win32/UnixEntries.sh $<TARGET_FILE:hizuke-cli>)
set_tests_properties(windows.unix_entries PROPERTIES
  ENVIRONMENT "${HIZUKE_TEST_ENVIRONMENT}" FIXTURES_REQUIRED wine_prefix RUN_SERIAL TRUE)

# hizuke-cli.exe in a console (Wine's, in a tmux pane) and redirected to files.
find_program(HIZUKE_TMUX tmux)
if(HIZUKE_TMUX)
  add_test(NAME windows.console_output
    COMMAND ${tests}/cli/ConsoleOutput.sh $<TARGET_FILE:hizuke-cli>)
  set_tests_properties(windows.console_output PROPERTIES
    ENVIRONMENT "${HIZUKE_TEST_ENVIRONMENT}" FIXTURES_REQUIRED wine_prefix)
endif()

# The same files through hizuke-cli.exe and through the Linux build give the same names.
set(HIZUKE_HOST_CLI "" CACHE FILEPATH "The Linux build's hizuke-cli, to compare against")
if(HIZUKE_HOST_CLI)
  # Zones with summer time (files from January and July) and one without.
  foreach(zone America/New_York Europe/Berlin Asia/Tokyo)
    string(REGEX REPLACE ".*/" "" city ${zone})
    add_test(NAME windows.cli_matches_linux.${city}
      COMMAND ${tests}/cli/CompareCli.sh ${HIZUKE_HOST_CLI} $<TARGET_FILE:hizuke-cli>)
    set_tests_properties(windows.cli_matches_linux.${city} PROPERTIES
      ENVIRONMENT "HIZUKE_WINEPREFIX=${HIZUKE_WINEPREFIX};TZ=${zone}" FIXTURES_REQUIRED wine_prefix)
  endforeach()
endif()

# The HEIF reader's answers on the files of the differential corpus, beside the Linux
# build's: the same time and the same bytes read for each; and hizuke-cli.exe's runs over the
# same files, the same names as the Linux build's (both skipped without heif-enc).
if(HIZUKE_HOST_CLI)
  get_filename_component(host_bin ${HIZUKE_HOST_CLI} DIRECTORY)
  add_test(NAME windows.heif_matches_linux
    COMMAND ${tests}/engine/CompareHeif.sh ${host_bin}/heif-times $<TARGET_FILE:heif-times>)
  add_test(NAME windows.heif_cli_matches_linux
    COMMAND ${tests}/cli/CompareHeifCli.sh ${HIZUKE_HOST_CLI} $<TARGET_FILE:hizuke-cli>)
  set_tests_properties(windows.heif_matches_linux windows.heif_cli_matches_linux PROPERTIES
    SKIP_RETURN_CODE 77 ENVIRONMENT "${HIZUKE_TEST_ENVIRONMENT}" FIXTURES_REQUIRED wine_prefix)
endif()

# The window's programs carry the resources, and so the manifest, of hizuke.exe. Wine draws
# nothing (the null graphics driver) and maps the designed face to IPAGothic, so the tests
# need no display and see one font.
if(TARGET window_tests)
  set_property(SOURCE ${HIZUKE_RESOURCES} APPEND PROPERTY OBJECT_DEPENDS ${HIZUKE_RESOURCE_FILES})
  set_tests_properties(windows.window_tests PROPERTIES FIXTURES_REQUIRED "wine_prefix;wine_window")
  add_test(NAME windows.wine_window
    COMMAND ${CMAKE_COMMAND} -E env ${HIZUKE_TEST_ENVIRONMENT} ${tests}/vcl/win32/WindowPrefix.sh)
  set_tests_properties(windows.wine_window PROPERTIES
    FIXTURES_SETUP wine_window FIXTURES_REQUIRED wine_prefix)

  set_tests_properties(windows.english_tests PROPERTIES
    ENVIRONMENT "${HIZUKE_ENGLISH_ENVIRONMENT}"
    FIXTURES_REQUIRED "wine_prefix_english;wine_window_english")
  add_test(NAME windows.wine_window_english
    COMMAND ${CMAKE_COMMAND} -E env ${HIZUKE_ENGLISH_ENVIRONMENT} ${tests}/vcl/win32/WindowPrefix.sh)
  set_tests_properties(windows.wine_window_english PROPERTIES
    FIXTURES_SETUP wine_window_english FIXTURES_REQUIRED wine_prefix_english)

  # The window's tests that hold at any density or in any locale, again in a prefix of their
  # own: at 144 and 192 pixels per inch (150% and 200%), and on an English system (code page
  # 1252). The variables after the filter set the prefix up and tell the tests what to expect.
  function(hizuke_window_variant name filter)
    set(environment "HIZUKE_WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix-${name}" "TZ=Asia/Tokyo"
      ${ARGN})
    add_test(NAME windows.wine_window.${name}
      COMMAND ${CMAKE_COMMAND} -E env ${environment} ${tests}/vcl/win32/WindowPrefix.sh)
    set_tests_properties(windows.wine_window.${name} PROPERTIES FIXTURES_SETUP wine_window_${name})
    add_test(NAME windows.window_tests.${name} COMMAND window_tests --gtest_filter=${filter})
    set_tests_properties(windows.window_tests.${name} PROPERTIES
      ENVIRONMENT "${environment}" FIXTURES_REQUIRED wine_window_${name})
  endfunction()
  # Beside and on a drive that does not answer: drive Y: of a prefix of its own is a bindfs
  # mount whose daemon the script stops while the test runs.
  set(hung_environment "HIZUKE_WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix-hung" "TZ=Asia/Tokyo")
  add_test(NAME windows.wine_window.hung
    COMMAND ${CMAKE_COMMAND} -E env ${hung_environment} ${tests}/vcl/win32/WindowPrefix.sh)
  set_tests_properties(windows.wine_window.hung PROPERTIES FIXTURES_SETUP wine_window_hung)
  add_test(NAME windows.hung_drive
    COMMAND ${tests}/vcl/win32/HungDrive.sh $<TARGET_FILE:window_tests>)
  set_tests_properties(windows.hung_drive PROPERTIES ENVIRONMENT "${hung_environment}"
    FIXTURES_REQUIRED wine_window_hung SKIP_RETURN_CODE 77)
  hizuke_window_variant(144dpi "Scaled*:TextFit*" HIZUKE_WINE_DPI=144 HIZUKE_TEST_DPI=144)
  hizuke_window_variant(192dpi "Scaled*:TextFit*" HIZUKE_WINE_DPI=192 HIZUKE_TEST_DPI=192)
  hizuke_window_variant(en_US "WindowFont*:Manifest*:TextFit*"
    HIZUKE_WINE_LOCALE=en_US.UTF-8 HIZUKE_TEST_CODE_PAGE=1252)
  # Without the designed face, whose place a wider one takes, at the other densities too.
  foreach(dpi 144 192)
    hizuke_window_variant(en_US_${dpi}dpi "WindowFont*:TextFit*" HIZUKE_WINE_LOCALE=en_US.UTF-8
      HIZUKE_TEST_CODE_PAGE=1252 HIZUKE_WINE_DPI=${dpi} HIZUKE_TEST_DPI=${dpi})
  endforeach()
endif()

# The setup program, made as `--target package` makes it, installed and uninstalled silently
# in a prefix of its own whose user folders lie in a home folder of the test's.
if(TARGET setup_tests)
  set(setup_check ${CMAKE_CURRENT_BINARY_DIR}/setup-check)
  add_test(NAME windows.setup_package
    COMMAND ${CMAKE_COMMAND} -E env ${CMAKE_CPACK_COMMAND} -G NSIS
            --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake -B ${setup_check})
  set_tests_properties(windows.setup_package PROPERTIES FIXTURES_SETUP setup_package)
  target_compile_definitions(setup_tests PRIVATE
    HIZUKE_SETUP="${setup_check}/hizuke-${PROJECT_VERSION}-setup.exe"
    HIZUKE_NOTICES="${HIZUKE_ZIP_NOTICES}")
  set(setup_environment "HIZUKE_WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix-setup"
    "HOME=${CMAKE_CURRENT_BINARY_DIR}/setup-home" "TZ=Asia/Tokyo")
  add_test(NAME windows.wine_setup
    COMMAND ${CMAKE_COMMAND} -E env ${setup_environment} ${tests}/packaging/SetupPrefix.sh)
  set_tests_properties(windows.wine_setup PROPERTIES FIXTURES_SETUP wine_setup)
  set_tests_properties(windows.setup_tests PROPERTIES ENVIRONMENT "${setup_environment}"
    FIXTURES_REQUIRED "setup_package;wine_setup")
endif()

# The zip a Windows user downloads: what it holds, and that its hizuke-cli.exe runs.
add_test(NAME windows.zip
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/zip-check
          -DVERSION=${PROJECT_VERSION} -DRUN=${PROJECT_SOURCE_DIR}/scripts/lib/wine-run
          "-DNOTICES=${HIZUKE_ZIP_NOTICES}"
          -P ${tests}/packaging/CheckZip.cmake)
set_tests_properties(windows.zip PROPERTIES
  ENVIRONMENT "${HIZUKE_TEST_ENVIRONMENT}" FIXTURES_REQUIRED wine_prefix)
