# SPDX-License-Identifier: MIT
# A name in the layout that the program does not have fails the build, with that name and
# the layout's file and line: a handler TForm1 lacks, an event the sender's class lacks, a
# designed setting no control knows. Each case is a copy of ui/Unit1.ui with one name
# changed, made into its design table and compiled against ui/Unit1.h; the layout as it is
# compiles, so that a failure is the name's alone.
#   cmake -DSOURCE=<project> -DOUT=<work folder> -DCXX=<C++ compiler> -P CheckLayoutNames.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${OUT}")
include(${CMAKE_CURRENT_LIST_DIR}/LayoutCopies.cmake)

# case name; what is replaced; by what; what the build must say ("" when it must succeed)
set(cases
  "as designed|||"
  "misspelt handler|<slot>Button1Click(|<slot>Buton1Click(|Buton1Click"
  "misspelt event|<sender>Button2</sender><signal>Click(|<sender>Button2</sender><signal>Clik(|OnClik"
  "event named as in Qt|<sender>Button1</sender><signal>Click(|<sender>Button1</sender><signal>Clicked(|OnClicked"
  "event of another class|<signal>Create(|<signal>Click(|OnClick"
  "misspelt setting|name=\"ItemHeight\"|name=\"ItemHieght\"|ItemHieght"
)

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 from)
  list(GET fields 2 to)
  list(GET fields 3 expected)
  string(REPLACE " " "-" variant "${name}")
  set(text "${layout_original}")
  if(NOT from STREQUAL "")
    layout_changed("${from}" "${to}" text)
    # The line the change is on, where the compiler must report it.
    string(FIND "${layout_original}" "${from}" at)
    string(SUBSTRING "${layout_original}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks line)
    math(EXPR line "${line} + 1")
  endif()
  layout_write(${variant} "${text}")
  layout_table(${variant})
  if(failed)
    message(FATAL_ERROR "${name}: the layout makes no design table:\n${said}")
  endif()
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE} ${OUT}/${variant}/Unit1Design.cpp
    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(expected STREQUAL "")
    if(failed)
      message(FATAL_ERROR "${name}: the design table does not compile:\n${said}")
    endif()
  elseif(NOT failed)
    message(FATAL_ERROR "${name}: the design table compiles; it must not")
  elseif(NOT said MATCHES "${expected}")
    message(FATAL_ERROR "${name}: the build fails without naming ${expected}:\n${said}")
  elseif(NOT said MATCHES "Unit1.ui:${line}:[0-9]+: ")
    message(FATAL_ERROR "${name}: the build fails without naming Unit1.ui:${line}:\n${said}")
  else()
    string(REGEX MATCH "[^\n]*Unit1.ui:${line}:[^\n]*" where "${said}")
    message(STATUS "${name}: ${where}")
  endif()
endforeach()
