# SPDX-License-Identifier: MIT
# A name in the layout that the program does not have fails the build, with that name: a
# handler TForm1 lacks, a designed setting no control knows. Each case is a copy of
# ui/Unit1.ui with one name changed, made into its design table and compiled against
# ui/Unit1.h; the layout as it is compiles, so that a failure is the name's alone.
#   cmake -DSOURCE=<project> -DOUT=<work folder> -DCXX=<C++ compiler> -P CheckLayoutNames.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${OUT}")
include(${CMAKE_CURRENT_LIST_DIR}/LayoutCopies.cmake)

# case name; what is replaced; by what; what the build must say ("" when it must succeed)
set(cases
  "as designed|||"
  "misspelt handler|<slot>Button1Click(|<slot>Buton1Click(|Buton1Click"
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
  else()
    string(REGEX MATCH "[^\n]*${expected}[^\n]*" line "${said}")
    message(STATUS "${name}: ${line}")
  endif()
endforeach()
