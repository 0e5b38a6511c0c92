# SPDX-License-Identifier: MIT
# What only the Linux tree tests: the window's Qt tests, the layout file's checks, the
# catalogues, the installed tree and the packages. Included by tests/CMakeLists.txt, whose
# folder the paths below are relative to.
set(tests ${CMAKE_CURRENT_SOURCE_DIR})

# The catalogues: every text the sources mark has its entry in each one (msgcmp), and each
# translation has the arguments of its English (msgfmt --check).
find_program(HIZUKE_MSGCMP msgcmp)
if(HIZUKE_MSGCMP)
  foreach(language IN LISTS HIZUKE_LANGUAGES)
    add_test(NAME po.${language}
      COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DLANGUAGE=${language}
              -DOUT=${CMAKE_CURRENT_BINARY_DIR}/po-check -P ${tests}/po/CheckCatalogue.cmake)
  endforeach()
endif()

if(HIZUKE_BUILD_WINDOW)
  # The window over Qt: one Qt Test class per area, each run in a process of its own.
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(ui_tests
    vcl/qt/main.cpp
    vcl/qt/WindowFixture.cpp
    vcl/qt/LayoutTest.cpp
    vcl/qt/ListsTest.cpp
    vcl/qt/RunsTest.cpp
    vcl/qt/ClosingTest.cpp
    vcl/qt/DrivesTest.cpp
    vcl/qt/ScaleTest.cpp
  )
  set_target_properties(ui_tests PROPERTIES AUTOMOC ON)
  target_link_libraries(ui_tests PRIVATE hizuke_ui hizuke_test_support Qt6::Test hizuke_warnings)
  target_compile_definitions(ui_tests PRIVATE HIZUKE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  foreach(area Layout Lists Runs Closing Drives)
    add_test(NAME ui.${area} COMMAND ui_tests ${area})
    set_tests_properties(ui.${area} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
  # The program itself under a private X server, beside a hizuke-cli run that holds its
  # folder; skipped where Xvfb, openbox or xdotool are missing. Under the sanitizers, what
  # the system's libraries leak is not the program's.
  add_test(NAME app.held_folder COMMAND ${tests}/app/HeldFolder.sh
    $<TARGET_FILE:hizuke> $<TARGET_FILE:hizuke-cli>)
  set_tests_properties(app.held_folder PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${tests}/support/lsan-third-party.supp")
  # Qt scales a whole window, text included, by the screen's factor: 100%, 150% and 200%.
  foreach(scale 1 1.5 2)
    add_test(NAME ui.Scale.${scale} COMMAND ui_tests Scale)
    set_tests_properties(ui.Scale.${scale} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale};HIZUKE_TEST_SCALE=${scale}")
  endforeach()

  # The design table is made only from what it knows: an unknown property stops the build.
  add_test(NAME ui.design_table_refuses_unknown_properties
    COMMAND ${CMAKE_COMMAND} -DUI=${tests}/ui/Misspelt.ui
            -DOUT=${CMAKE_CURRENT_BINARY_DIR}/Misspelt.cpp -DFUNCTION=MisspeltDesign
            -P ${PROJECT_SOURCE_DIR}/cmake/DesignTable.cmake)
  set_tests_properties(ui.design_table_refuses_unknown_properties PROPERTIES
    PASS_REGULAR_EXPRESSION "Misspelt.ui:9: error: a property the design table does not know: geometri")
  # The layout is read as XML: as xmllint or Qt Designer may write it, the same table.
  find_program(HIZUKE_XMLLINT xmllint)
  add_test(NAME ui.design_table_reads_any_layout_of_the_file
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/layout-formats
            -DXMLLINT=${HIZUKE_XMLLINT} -P ${tests}/ui/CheckLayoutFormats.cmake)
  # A layout that is no well-formed XML, or holds what the table cannot, stops the build.
  add_test(NAME ui.design_table_refuses_what_it_cannot_read
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/layout-refusals
            -P ${tests}/ui/CheckLayoutRefusals.cmake)
  # A handler, event or setting the program does not have, named in the layout, fails the
  # build at its line of the layout.
  add_test(NAME ui.design_table_refuses_unknown_names
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/layout-names
            -DCXX=${CMAKE_CXX_COMPILER} -P ${tests}/ui/CheckLayoutNames.cmake)

  add_test(NAME app.install
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-check
            -DAPP_ID=${HIZUKE_APP_ID} -P ${tests}/app/CheckInstall.cmake)
endif()

# What a distribution ships besides the programs: man pages, completion, AppStream data and
# the package itself. Each check needs its tool and is left out where that is missing.
find_program(HIZUKE_MAN man)
if(HIZUKE_MAN)
  add_test(NAME packaging.man_pages
    COMMAND ${tests}/packaging/ManPageTest.sh $<TARGET_FILE:hizuke-cli> ${HIZUKE_MAN_PAGES})
endif()
find_program(HIZUKE_BASH bash)
if(HIZUKE_BASH)
  add_test(NAME packaging.bash_completion
    COMMAND ${HIZUKE_BASH} ${tests}/packaging/BashCompletionTest.sh
            ${PROJECT_SOURCE_DIR}/packaging/completion/hizuke-cli.bash $<TARGET_FILE:hizuke-cli>)
endif()
find_program(HIZUKE_ZSH zsh)
if(HIZUKE_ZSH)
  add_test(NAME packaging.zsh_completion
    COMMAND ${HIZUKE_BASH} ${tests}/packaging/ZshCompletionTest.sh
            ${PROJECT_SOURCE_DIR}/packaging/completion/_hizuke-cli $<TARGET_FILE:hizuke-cli>)
endif()
find_program(HIZUKE_APPSTREAMCLI appstreamcli)
if(HIZUKE_APPSTREAMCLI AND HIZUKE_METAINFO)
  add_test(NAME packaging.metainfo
    COMMAND ${HIZUKE_APPSTREAMCLI} validate --no-net --pedantic ${HIZUKE_METAINFO})
endif()
find_program(HIZUKE_DPKG_DEB dpkg-deb)
find_program(HIZUKE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(HIZUKE_DPKG_DEB AND HIZUKE_DPKG_SHLIBDEPS AND HIZUKE_BUILD_WINDOW)
  add_test(NAME packaging.deb
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/package-check
            -DVERSION=${PROJECT_VERSION} -DAPP_ID=${HIZUKE_APP_ID}
            "-DMAINTAINER=${HIZUKE_DEB_MAINTAINER}" -DBUILDER=${HIZUKE_DEB_MAINTAINER_IS_BUILDER}
            -P ${tests}/packaging/CheckDeb.cmake)
endif()
