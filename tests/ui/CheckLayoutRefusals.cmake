# SPDX-License-Identifier: MIT
# A layout that is not well-formed XML, or that holds what the design table cannot, stops the
# build with the file, the line and what is wrong; nothing is read past or dropped. Each case
# is a copy of ui/Unit1.ui with one change.
#   cmake -DSOURCE=<project> -DOUT=<work folder> -P CheckLayoutRefusals.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${OUT}")
include(${CMAKE_CURRENT_LIST_DIR}/LayoutCopies.cmake)

set(number 0)

# The layout with `from` replaced by `to` must be refused with `expected`, after
# "Unit1.ui:<line>: error: ".
function(expect_refusal from to expected)
  math(EXPR number "${number} + 1")
  set(number ${number} PARENT_SCOPE)
  layout_changed("${from}" "${to}" text)
  layout_write(case${number} "${text}")
  layout_table(case${number})
  string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" pattern "${expected}")
  if(NOT failed)
    message(FATAL_ERROR "case ${number} (${to}): the layout makes a design table; it must not")
  elseif(NOT said MATCHES "Unit1.ui:[0-9]+: error: ${pattern}")
    message(FATAL_ERROR "case ${number} (${to}): not the message \"${expected}\":\n${said}")
  endif()
  string(REGEX MATCH "Unit1.ui:[^\n]*" line "${said}")
  message(STATUS "${line}")
endfunction()

expect_refusal("<height>89</height>" "<height>89</heigth>" "</heigth> where </height> belongs")
expect_refusal("End(&amp;C)" "End(&C)" "an undefined reference: &C")
expect_refusal("Short to Long" "Short &#1; Long" "a reference to no character: &#1;")
expect_refusal("</ui>" "</ui><ui/>" "a second root element")
expect_refusal("<ui version" "<!DOCTYPE ui><ui version" "a DOCTYPE or declaration is not read")
expect_refusal("encoding=\"UTF-8\"" "encoding=\"Shift_JIS\"" "the encoding Shift_JIS is not read")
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
               "<widget> has the attribute name twice")
