# SPDX-License-Identifier: MIT
# The message catalogues: po/<language>.po for each language of po/LINGUAS, compiled by
# msgfmt (which checks each translation's format against its English). On Linux the .mo files
# go where gettext finds them, share/locale beside the programs' bin/, in the build tree as in
# an installation; Windows has no gettext, so the same .mo files are carried in the programs,
# as a table made from their bytes.
find_program(HIZUKE_MSGFMT msgfmt REQUIRED)
set(HIZUKE_PO_DIR ${PROJECT_SOURCE_DIR}/po)
file(STRINGS ${HIZUKE_PO_DIR}/LINGUAS HIZUKE_LANGUAGES REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HIZUKE_PO_DIR}/LINGUAS)

# Where the catalogues lie seen from the programs' folder: ../share/locale by default.
file(RELATIVE_PATH HIZUKE_LOCALE_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_LOCALEDIR})

set(HIZUKE_CATALOGUE_FILES)
set(HIZUKE_CATALOGUE_PAIRS)
foreach(language IN LISTS HIZUKE_LANGUAGES)
  set(po ${HIZUKE_PO_DIR}/${language}.po)
  if(WIN32)
    set(mo ${CMAKE_CURRENT_BINARY_DIR}/catalogues/${language}.mo)
  else()
    cmake_path(SET mo NORMALIZE
      "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${HIZUKE_LOCALE_FROM_PROGRAM}/${language}/LC_MESSAGES/hizuke.mo")
    install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
  endif()
  cmake_path(GET mo PARENT_PATH folder)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${HIZUKE_MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${language} catalogue")
  list(APPEND HIZUKE_CATALOGUE_FILES ${mo})
  list(APPEND HIZUKE_CATALOGUE_PAIRS "${language}=${mo}")
endforeach()

if(WIN32)
  set(HIZUKE_CATALOGUE_TABLE ${CMAKE_CURRENT_BINARY_DIR}/catalogues/Win32CatalogueTable.cpp)
  add_custom_command(OUTPUT ${HIZUKE_CATALOGUE_TABLE}
    COMMAND ${CMAKE_COMMAND} "-DCATALOGUES=${HIZUKE_CATALOGUE_PAIRS}"
            -DOUT=${HIZUKE_CATALOGUE_TABLE} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedCatalogues.cmake
    DEPENDS ${HIZUKE_CATALOGUE_FILES} ${PROJECT_SOURCE_DIR}/cmake/EmbedCatalogues.cmake
    COMMENT "Carrying the catalogues in the programs")
else()
  add_custom_target(hizuke_catalogues ALL DEPENDS ${HIZUKE_CATALOGUE_FILES})
endif()

# After a change of the texts: po/*.po brought up to date with the sources. msgmerge keeps
# every translation and comment, and guesses none: a text that changed is left for its
# translator, not filled in with a translation of another one.
find_program(HIZUKE_MSGMERGE msgmerge)
if(HIZUKE_MSGMERGE AND NOT WIN32)
  set(pot ${CMAKE_CURRENT_BINARY_DIR}/hizuke.pot)
  set(merges)
  foreach(language IN LISTS HIZUKE_LANGUAGES)
    list(APPEND merges COMMAND ${HIZUKE_MSGMERGE} --quiet --update --backup=none --no-wrap
      --no-fuzzy-matching ${HIZUKE_PO_DIR}/${language}.po ${pot})
  endforeach()
  add_custom_target(update-po
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DCONTACT=${HIZUKE_CONTACT}
            -DOUT=${pot} -P ${PROJECT_SOURCE_DIR}/cmake/ExtractMessages.cmake
    ${merges}
    COMMENT "Bringing po/ up to date with the sources")
endif()

# For the tests, which look at the catalogues too.
set(HIZUKE_LANGUAGES ${HIZUKE_LANGUAGES} PARENT_SCOPE)
set(HIZUKE_CATALOGUE_FILES ${HIZUKE_CATALOGUE_FILES} PARENT_SCOPE)
