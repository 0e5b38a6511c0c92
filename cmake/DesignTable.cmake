# SPDX-License-Identifier: MIT
# Turns a layout file (Qt Designer's .ui) into the C++ design table every toolkit builds the
# window from, so the layout is written once:
#   cmake -DUI=Unit1.ui -DOUT=Unit1Design.cpp -DFUNCTION=Form1Design -P DesignTable.cmake
# Properties it does not know are an error: nothing in the layout is silently dropped.

function(design_text value out)
  string(REPLACE "&lt;" "<" value "${value}")
  string(REPLACE "&gt;" ">" value "${value}")
  string(REPLACE "&quot;" "\"" value "${value}")
  string(REPLACE "&amp;" "&" value "${value}")
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# The C++ initialiser of one control (or of the form) from its collected properties.
function(design_control out)
  set(font "{${font_face}, ${font_height}, ${font_bold}, ${font_italic}}")
  set(${out} "{${class}, ${name}, {${geometry}}, ${font}, ${caption}, ${picture}, {${settings}}}"
      PARENT_SCOPE)
endfunction()

macro(design_reset)
  set(class "\"\"")
  set(name "\"\"")
  set(geometry "0, 0, 0, 0")
  set(font_face "\"\"")
  set(font_height 0)
  set(font_bold false)
  set(font_italic false)
  set(caption "\"\"")
  set(picture "\"\"")
  set(settings "")
endmacro()

file(STRINGS "${UI}" lines ENCODING UTF-8)
set(depth 0)
set(form "")
set(controls "")
set(tabstops "")
set(connections "")
foreach(line IN LISTS lines)
  if(line MATCHES "<widget class=\"(hizuke::)?([A-Za-z0-9_]+)\" name=\"([A-Za-z0-9_]+)\"")
    if(depth EQUAL 1 AND form STREQUAL "")
      design_control(form)
    endif()
    math(EXPR depth "${depth} + 1")
    design_reset()
    set(class "\"${CMAKE_MATCH_2}\"")
    set(name "\"${CMAKE_MATCH_3}\"")
  elseif(line MATCHES "^ *</widget>")
    if(depth EQUAL 2)
      design_control(control)
      string(APPEND controls "      ${control},\n")
    elseif(depth EQUAL 1 AND form STREQUAL "")
      design_control(form)
    endif()
    math(EXPR depth "${depth} - 1")
  elseif(line MATCHES "<property name=\"geometry\"><rect><x>(-?[0-9]+)</x><y>(-?[0-9]+)</y><width>([0-9]+)</width><height>([0-9]+)</height>")
    set(geometry "${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}")
  elseif(line MATCHES "<property name=\"font\"><font>(.*)</font></property>")
    set(font_xml "${CMAKE_MATCH_1}")
    if(font_xml MATCHES "<family>([^<]*)</family>")
      design_text("${CMAKE_MATCH_1}" font_face)
    endif()
    if(font_xml MATCHES "<bold>true</bold>")
      set(font_bold true)
    endif()
    if(font_xml MATCHES "<italic>true</italic>")
      set(font_italic true)
    endif()
  elseif(line MATCHES "<property name=\"(windowTitle|text)\"><string[^>]*>([^<]*)</string>")
    design_text("${CMAKE_MATCH_2}" caption)
  elseif(line MATCHES "<property name=\"(windowIcon|pixmap)\">.*(:/[^<]+)<")
    design_text("${CMAKE_MATCH_2}" picture)
  elseif(line MATCHES "<property name=\"focusPolicy\"><enum>Qt::NoFocus</enum>")
    # A picture never takes focus; the class says so on every toolkit.
  elseif(line MATCHES "<property name=\"FontHeight\" stdset=\"0\"><number>([0-9]+)</number>")
    set(font_height ${CMAKE_MATCH_1})
    string(APPEND settings "{\"FontHeight\", \"${CMAKE_MATCH_1}\"}, ")
  elseif(line MATCHES "<property name=\"([A-Za-z0-9_]+)\" stdset=\"0\"><(string|number)[^>]*>([^<]*)</")
    design_text("${CMAKE_MATCH_3}" value)
    string(APPEND settings "{\"${CMAKE_MATCH_1}\", ${value}}, ")
  elseif(line MATCHES "<property ")
    message(FATAL_ERROR "${UI}: a property the design table does not know: ${line}")
  elseif(line MATCHES "<tabstop>([A-Za-z0-9_]+)</tabstop>")
    string(APPEND tabstops "\"${CMAKE_MATCH_1}\", ")
  elseif(line MATCHES "<connection><sender>([A-Za-z0-9_]+)</sender><signal>([A-Za-z0-9_]+)\\(.*<slot>([A-Za-z0-9_]+)\\(")
    string(APPEND connections
      "      {\"${CMAKE_MATCH_1}\", \"${CMAKE_MATCH_2}\", \"${CMAKE_MATCH_3}\"},\n")
  endif()
endforeach()

get_filename_component(source "${UI}" NAME)
file(WRITE "${OUT}.new" "// Made from ${source} by cmake/DesignTable.cmake; edit the layout file instead.
#include \"platform/vcl/Design.h\"

namespace hizuke {

const TFormDesign& ${FUNCTION}() {
  static const TFormDesign design{
    ${form},
    {
${controls}    },
    {${tabstops}},
    {
${connections}    },
  };
  return design;
}

}  // namespace hizuke
")
# Unchanged output keeps its time stamp, so nothing is rebuilt for nothing.
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
