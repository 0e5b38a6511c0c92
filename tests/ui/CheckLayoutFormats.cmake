# SPDX-License-Identifier: MIT
# The layout file as XML tools and Qt Designer may write it builds the very same design table:
# on one line (xmllint --noblanks), pretty-printed (xmllint --format), and rewritten by hand
# with attributes reordered and quoted the other way, every element broken over lines, CRLF
# line ends, character references, a CDATA section, comments and what Qt Designer adds when it
# saves. A changed value, for contrast, changes the table.
#   cmake -DSOURCE=<project> -DOUT=<work folder> [-DXMLLINT=<xmllint>] -P CheckLayoutFormats.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${OUT}")
include(${CMAKE_CURRENT_LIST_DIR}/LayoutCopies.cmake)
set(original "${layout_original}")

# The table without its #line directives: they say where in each file a part was written,
# which is what the variants change on purpose.
function(table_of variant out)
  layout_table(${variant})
  if(failed)
    message(FATAL_ERROR "the ${variant} layout makes no design table:\n${said}")
  endif()
  string(REGEX REPLACE "#line [^\n]*\n" "" table "${table}")
  set(${out} "${table}" PARENT_SCOPE)
endfunction()

# Breaks the text after every tag that another tag follows (not inside a value such as
# <string></string>), until there is no more to break.
function(break_lines text out)
  set(before "")
  while(NOT before STREQUAL text)
    set(before "${text}")
    string(REGEX REPLACE "(</[^>]*>)<" "\\1\n    <" text "${text}")
    string(REGEX REPLACE "(<[^/!?][^>]*[^/]>)(<[^/!])" "\\1\n     \\2" text "${text}")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

layout_write(original "${original}")
set(variants rewritten)

set(text "${original}")
string(REPLACE "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<?xml version='1.0' encoding='utf-8'?>" text "${text}")
string(REPLACE "ゴシック" "&#x30B4;シック" text "${text}")
string(REPLACE "Short to Long" "Short&#32;to&#x20;Long" text "${text}")
string(REPLACE "<string>Long to Short</string>" "<string><![CDATA[Long to Short]]></string>"
               text "${text}")
string(REPLACE "name=\"Form1\"" "name=\"&#70;orm1\"" text "${text}")
# What Qt Designer adds on saving: an icon's path again as its set's own text, the place of a
# connection's arrow, the stacking order, an empty list of resources.
string(REPLACE "<normaloff>:/hizuke/hizuke.xpm</normaloff>"
               "<normaloff>:/hizuke/hizuke.xpm</normaloff>:/hizuke/hizuke.xpm" text "${text}")
string(REPLACE "<slot>Button1Click(QObject*)</slot>"
               "<slot>Button1Click(QObject*)</slot><hints><hint type=\"sourcelabel\"><x>534</x><y>108</y></hint></hints>"
               text "${text}")
string(REPLACE "</widget>\n </widget>" "</widget>\n  <zorder>Image1</zorder>\n </widget>\n <resources/>"
               text "${text}")
string(REGEX REPLACE "<widget class=\"([^\"]*)\" name=\"([^\"]*)\">"
                     "<widget name='\\2'\n     class=\"\\1\" >" text "${text}")
string(REGEX REPLACE "<property name=\"([^\"]*)\" stdset=\"0\">"
                     "<property stdset = '0'\tname=\"\\1\">" text "${text}")
break_lines("${text}" text)
string(REPLACE "</tabstops>" "<!-- the order of Tab, <tabstop>s: -->\n</tabstops >" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
layout_write(rewritten "${text}")

if(XMLLINT)
  foreach(option noblanks format)
    execute_process(COMMAND ${XMLLINT} --${option} ${OUT}/original/Unit1.ui
                    OUTPUT_VARIABLE text RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "xmllint --${option} failed")
    endif()
    layout_write(${option} "${text}")
    list(APPEND variants ${option})
  endforeach()
  # What is rewritten by hand is XML to a reader of its own, not to this one alone.
  execute_process(COMMAND ${XMLLINT} --noout ${OUT}/rewritten/Unit1.ui RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "xmllint finds the rewritten layout is not well-formed")
  endif()
endif()

table_of(original expected)
foreach(variant IN LISTS variants)
  file(READ "${OUT}/${variant}/Unit1.ui" text)
  if(text STREQUAL original)
    message(FATAL_ERROR "the ${variant} layout is written as the original is: it shows nothing")
  endif()
  table_of(${variant} table)
  if(NOT table STREQUAL expected)
    message(FATAL_ERROR "the ${variant} layout makes another design table; compare "
                        "${OUT}/original/Unit1Design.cpp and ${OUT}/${variant}/Unit1Design.cpp")
  endif()
  message(STATUS "${variant}: the same design table")
endforeach()

layout_changed("<width>129</width>" "<width>130</width>" text)
layout_write(changed "${text}")
table_of(changed table)
if(table STREQUAL expected)
  message(FATAL_ERROR "a changed width makes the same design table: the comparison shows nothing")
endif()
