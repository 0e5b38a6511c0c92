# SPDX-License-Identifier: MIT
# po/LANGUAGE.po holds an entry for every text the sources mark for translation, each one
# translated (none untranslated or fuzzy) into text that the language's Windows code page
# holds, and msgfmt finds every translation's arguments as its English has them.
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DCONTACT=check -DOUT=${OUT}/hizuke.pot
          -P ${SOURCE}/cmake/ExtractMessages.cmake
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the texts could not be taken from the sources")
endif()
set(po ${SOURCE}/po/${LANGUAGE}.po)
execute_process(COMMAND msgcmp --use-untranslated ${po} ${OUT}/hizuke.pot RESULT_VARIABLE missing)
if(missing)
  message(FATAL_ERROR "${po} lacks texts the sources have: cmake --build <tree> --target update-po")
endif()
execute_process(COMMAND msgfmt --check --statistics -o ${OUT}/${LANGUAGE}.mo ${po}
  RESULT_VARIABLE broken ERROR_VARIABLE statistics)
string(STRIP "${statistics}" statistics)
message(STATUS "${po}: ${statistics}")
if(broken)
  message(FATAL_ERROR "msgfmt --check finds faults in ${po}")
endif()
# A text with no translation, or one msgfmt leaves out as fuzzy, would be shown in English.
if(statistics MATCHES "untranslated|fuzzy")
  message(FATAL_ERROR "${po} is not translated through: ${statistics}")
endif()
# Windows shows a text in the ANSI code page of the language's systems, and in English where
# that code page has no form for one of its characters.
set(ansi_code_page_ja CP932)
if(DEFINED ansi_code_page_${LANGUAGE})
  set(code_page ${ansi_code_page_${LANGUAGE}})
  execute_process(COMMAND msgconv --to-code=${code_page} -o ${OUT}/${LANGUAGE}.${code_page}.po ${po}
    RESULT_VARIABLE lossy ERROR_VARIABLE why)
  if(lossy)
    message(FATAL_ERROR "${po} has a text that ${code_page} cannot show: ${why}")
  endif()
endif()
