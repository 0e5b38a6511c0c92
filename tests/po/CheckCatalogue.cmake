# SPDX-License-Identifier: MIT
# po/LANGUAGE.po holds an entry for every text the sources mark for translation, and msgfmt
# finds every translation's arguments as its English has them.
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
  RESULT_VARIABLE broken)
if(broken)
  message(FATAL_ERROR "msgfmt --check finds faults in ${po}")
endif()
