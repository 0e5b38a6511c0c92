# SPDX-License-Identifier: MIT
# Writes OUT, the template of every text the programs show (a .pot file), from the sources
# under SOURCE: the texts given to Translated and TranslatedPlural, and those marked with
# MessageId where they are kept (the refusals' words, the sources of a time, ...) to be
# translated where they are shown. Nothing else is taken: a string that is not marked is no
# text to translate.
find_program(XGETTEXT xgettext REQUIRED)
file(GLOB_RECURSE sources RELATIVE ${SOURCE}
  ${SOURCE}/app/*.cpp ${SOURCE}/cli/*.cpp ${SOURCE}/cli/*.h ${SOURCE}/engine/*.cpp
  ${SOURCE}/engine/*.h ${SOURCE}/platform/*.cpp ${SOURCE}/platform/*.h ${SOURCE}/ui/*.cpp)
list(SORT sources)
execute_process(
  COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --package-name=hizuke --sort-by-file
          --no-wrap --add-location=file --copyright-holder= "--msgid-bugs-address=${CONTACT}"
          --keyword= --keyword=Translated --keyword=TranslatedPlural:1,2 --keyword=MessageId
          --flag=FormatText:1:c-format -o ${OUT} ${sources}
  WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "xgettext could not read the sources")
endif()
