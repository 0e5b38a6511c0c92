# SPDX-License-Identifier: MIT
# Writes OUT, the template of every text the programs show (a .pot file), from the sources
# under SOURCE: the texts given to Translated, TranslatedPlural and MessageId, and every string
# of platform/runtime/RunTime.h, whose words for a refusal are shown in the user's language.
find_program(XGETTEXT xgettext REQUIRED)
file(GLOB_RECURSE sources RELATIVE ${SOURCE}
  ${SOURCE}/app/*.cpp ${SOURCE}/cli/*.cpp ${SOURCE}/cli/*.h ${SOURCE}/engine/*.cpp
  ${SOURCE}/engine/*.h ${SOURCE}/platform/*.cpp ${SOURCE}/platform/*.h ${SOURCE}/ui/*.cpp)
list(SORT sources)
list(REMOVE_ITEM sources platform/runtime/RunTime.h)
set(options --from-code=UTF-8 --language=C++ --package-name=hizuke --sort-by-file
  --no-wrap --add-location=file --copyright-holder= "--msgid-bugs-address=${CONTACT}")
execute_process(
  COMMAND ${XGETTEXT} ${options} --keyword= --keyword=Translated --keyword=TranslatedPlural:1,2
          --keyword=MessageId --flag=FormatText:1:c-format -o ${OUT} ${sources}
  WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE failed)
if(NOT failed)
  execute_process(
    COMMAND ${XGETTEXT} ${options} --extract-all --join-existing -o ${OUT}
            platform/runtime/RunTime.h
    WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE failed)
endif()
if(failed)
  message(FATAL_ERROR "xgettext could not read the sources")
endif()
