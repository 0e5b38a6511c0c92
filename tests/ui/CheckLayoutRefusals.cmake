# SPDX-License-Identifier: MIT
# A layout that is not well-formed XML, or that holds what the design table cannot, stops the
# build with the file, the line and what is wrong; nothing is read past or dropped. Each case
# is a copy of ui/Unit1.ui with one change. The XML parser's own messages say what is not XML.
#   cmake -DSOURCE=<project> -DOUT=<work folder> -P CheckLayoutRefusals.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${OUT}")
include(${CMAKE_CURRENT_LIST_DIR}/LayoutCopies.cmake)

set(number 0)

# The layout with `from` replaced by `to` must be refused with a message that says `expected`
# ({N} standing for a line number), and an error that names the file and line first: the
# design table's "Unit1.ui:<line>: error: ", the XML parser's "Unit1.ui:<line>: parser error : ".
function(expect_refusal from to expected)
  math(EXPR number "${number} + 1")
  set(number ${number} PARENT_SCOPE)
  layout_changed("${from}" "${to}" text)
  layout_write(case${number} "${text}")
  layout_table(case${number})
  string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" pattern "${expected}")
  string(REPLACE "{N}" "[0-9]+" pattern "${pattern}")
  set(where "Unit1.ui:[0-9]+: (parser )?error ?: ")
  if(NOT failed)
    message(FATAL_ERROR "case ${number} (${to}): the layout makes a design table; it must not")
  elseif(NOT said MATCHES "${where}" OR NOT said MATCHES "${pattern}")
    message(FATAL_ERROR "case ${number} (${to}): not the message \"${expected}\":\n${said}")
  endif()
  string(REGEX MATCH "[^\n]*${pattern}[^\n]*" line "${said}")
  message(STATUS "${line}")
endfunction()

expect_refusal("<height>89</height>" "<height>89</heigth>" "Opening and ending tag mismatch: height line {N} and heigth")
expect_refusal("End(&amp;C)" "End(&C)" "EntityRef: expecting ';'")
expect_refusal("Short to Long" "Short &#1; Long" "xmlParseCharRef: invalid xmlChar value 1")
expect_refusal("</ui>" "</ui><ui/>" "Extra content at the end of the document")
expect_refusal("<ui version" "<!DOCTYPE ui><ui version" "a DOCTYPE is not read")
expect_refusal("encoding=\"UTF-8\"" "encoding=\"Shift_JIS\"" "input conversion failed")
expect_refusal("<x>470</x>" "<x>470</x><x>1</x>" "<rect> holds <x> twice")
expect_refusal("<y>64</y>" "" "<rect> lacks <y>")
expect_refusal("<width>129</width>" "<width>12 9</width>" "<width> holds \"12 9\"")
expect_refusal("<italic>true</italic>" "<italic>true</italic><pointsize>9</pointsize>"
               "a font property the design table does not know: <pointsize>")
expect_refusal("<property name=\"focusPolicy\">"
               "<layout class=\"QVBoxLayout\"/><property name=\"focusPolicy\">"
               "an element the design table does not know here: <layout>")
expect_refusal("<tabstop>Button2</tabstop>" "<tabstop>Buton2</tabstop>"
               "a tab stop that is no control: Buton2")
expect_refusal("<sender>Button2</sender>" "<sender>Buton2</sender>"
               "an event of Buton2, which is neither the form nor a control")
expect_refusal("name=\"Button2\"" "name=\"Button2\" name=\"Button3\""
               "Attribute name redefined")
expect_refusal("<property name=\"Mask\""
               "<property name=\"ItemHeight\" stdset=\"0\"><number>9</number></property><property name=\"Mask\""
               "the property ItemHeight is given twice")
expect_refusal("</tabstops>" "</tabstops><tabstops/>" "<ui> holds <tabstops> twice")
