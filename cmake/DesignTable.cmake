# SPDX-License-Identifier: MIT
# Turns a layout file (Qt Designer's .ui) into the C++ design table every toolkit builds the
# window from, so the layout is written once:
#   cmake -DUI=Unit1.ui -DOUT=Unit1Design.cpp -DFUNCTION=Form1Design -DHEADER=ui/Unit1.h
#         -P DesignTable.cmake
# The layout is read as XML (XmlReader.cmake): how it is indented, broken into lines, quoted or
# ordered within a tag is no part of the table. What the table cannot hold stops the build,
# naming the file and line: nothing in the layout is silently dropped. Each event's handler
# is bound by a member pointer of the form's class (declared in HEADER), and each designed
# setting is checked against the known ones when the table is compiled, so a handler the class
# does not have, or a misspelt setting, fails the build with its name.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/XmlReader.cmake)

set(design_identifier "^[A-Za-z_][A-Za-z0-9_]*$")

# A fault of the layout, reported as a compiler reports one: on one line, file and line first.
function(design_fail element what)
  xml_where(${element} where)
  _xml_fail_at("${where}" "${what}")
endfunction()

# The text as a C++ string literal.
function(design_literal value out)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# The element's child elements; text beside them, white space aside, is an error.
function(design_children element out)
  xml_text(${element} text)
  if(NOT text MATCHES "^[ \t\n]*$")
    xml_name(${element} name)
    design_fail(${element} "<${name}> holds text where the design table expects elements")
  endif()
  xml_children(${element} children)
  set(${out} "${children}" PARENT_SCOPE)
endfunction()

# The element's text as it is written, for a value that is text; it holds no elements.
function(design_text element out)
  xml_children(${element} children)
  if(NOT children STREQUAL "")
    xml_name(${element} name)
    design_fail(${element} "<${name}> holds elements where the design table expects a value")
  endif()
  xml_text(${element} text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A value that is one word (a name, a number, true): white space around it is layout.
function(design_word element pattern out)
  design_text(${element} text)
  string(STRIP "${text}" text)
  if(NOT text MATCHES "${pattern}")
    xml_name(${element} name)
    design_fail(${element} "<${name}> holds \"${text}\", which the design table cannot use")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The children of `element` named as in `names`, each there exactly once, as variables of
# those names in the caller, holding the child elements. Children named after `names` (the
# remaining arguments) are passed over.
function(design_fields element names)
  design_children(${element} children)
  xml_name(${element} parent)
  set(passed_over ${ARGN})
  foreach(child IN LISTS children)
    xml_name(${child} name)
    if(name IN_LIST passed_over)
      continue()
    endif()
    if(NOT name IN_LIST names)
      design_fail(${child} "<${parent}> holds <${name}>, which the design table does not know")
    endif()
    if(DEFINED field_${name})
      design_fail(${child} "<${parent}> holds <${name}> twice")
    endif()
    set(field_${name} ${child})
  endforeach()
  foreach(name IN LISTS names)
    if(NOT DEFINED field_${name})
      design_fail(${element} "<${parent}> lacks <${name}>")
    endif()
    set(${name} ${field_${name}} PARENT_SCOPE)
  endforeach()
endfunction()

function(design_rect rect out)
  design_fields(${rect} "x;y;width;height")
  set(values "")
  foreach(field x y width height)
    design_word(${${field}} "^-?[0-9]+$" value)
    list(APPEND values ${value})
  endforeach()
  string(REPLACE ";" ", " values "${values}")
  set(${out} "${values}" PARENT_SCOPE)
endfunction()

# The font's face and style; its height is the FontHeight setting, in pixels, so a point size
# would be dropped and is an error.
function(design_font font)
  design_children(${font} children)
  foreach(child IN LISTS children)
    xml_name(${child} name)
    if(name STREQUAL "family")
      design_text(${child} family)
      design_literal("${family}" family)
      set(font_face "${family}" PARENT_SCOPE)
    elseif(name MATCHES "^(bold|italic)$")
      design_word(${child} "^(true|false)$" value)
      set(font_${name} ${value} PARENT_SCOPE)
    else()
      design_fail(${child} "a font property the design table does not know: <${name}> (the height is the FontHeight setting)")
    endif()
  endforeach()
endfunction()

# A picture is one of the program's resources (":/hizuke/hizuke.xpm").
function(design_picture element text out)
  string(STRIP "${text}" text)
  if(NOT text MATCHES "^:/")
    design_fail(${element} "a picture that is no resource: \"${text}\"")
  endif()
  design_literal("${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Qt Designer writes an icon as its normal picture, and again as the iconset's own text.
function(design_iconset iconset out)
  xml_text(${iconset} own)
  string(STRIP "${own}" own)
  xml_children(${iconset} children)
  set(picture "${own}")
  foreach(child IN LISTS children)
    xml_name(${child} name)
    if(NOT name STREQUAL "normaloff")
      design_fail(${child} "an icon state the design table does not know: <${name}>")
    endif()
    design_text(${child} picture)
    string(STRIP "${picture}" picture)
    if(NOT own STREQUAL "" AND NOT own STREQUAL picture)
      design_fail(${iconset} "an icon that names two pictures: ${own} and ${picture}")
    endif()
  endforeach()
  design_picture(${iconset} "${picture}" picture)
  set(${out} "${picture}" PARENT_SCOPE)
endfunction()

# One property of a widget, into the caller's variables for that widget.
macro(design_property property)
  xml_attribute(${property} name property_name)
  xml_attribute(${property} stdset property_stdset)
  design_children(${property} property_values)
  list(LENGTH property_values property_count)
  if(NOT property_count EQUAL 1)
    design_fail(${property} "the property ${property_name} holds ${property_count} values, not one")
  endif()
  xml_name(${property_values} property_kind)
  if(property_name STREQUAL "geometry" AND property_kind STREQUAL "rect")
    design_rect(${property_values} geometry)
  elseif(property_name STREQUAL "font" AND property_kind STREQUAL "font")
    design_font(${property_values})
  elseif(property_name MATCHES "^(windowTitle|text)$" AND property_kind STREQUAL "string")
    design_text(${property_values} caption)
    design_literal("${caption}" caption)
  elseif(property_name STREQUAL "windowIcon" AND property_kind STREQUAL "iconset")
    design_iconset(${property_values} picture)
  elseif(property_name STREQUAL "pixmap" AND property_kind STREQUAL "pixmap")
    design_text(${property_values} picture)
    design_picture(${property_values} "${picture}" picture)
  elseif(property_name STREQUAL "focusPolicy" AND property_kind STREQUAL "enum")
    # A picture never takes focus; the class says so on every toolkit.
    design_word(${property_values} "^Qt::NoFocus$" property_value)
  elseif(property_stdset STREQUAL "0" AND property_kind MATCHES "^(string|number)$")
    if(property_kind STREQUAL "number")
      design_word(${property_values} "^[0-9]+$" property_value)
      if(property_name STREQUAL "FontHeight")
        set(font_height ${property_value})
      endif()
    else()
      design_text(${property_values} property_value)
    endif()
    design_literal("${property_name}" property_name)
    design_literal("${property_value}" property_value)
    string(APPEND settings "{DesignedSetting(${property_name}), ${property_value}}, ")
  else()
    design_fail(${property} "a property the design table does not know: ${property_name} (<${property_kind}>)")
  endif()
endmacro()

# The initialiser of one widget: the form, with its controls below it (into `controls` and
# `control_names` in the caller), or one control.
function(design_widget widget is_form out)
  xml_attribute(${widget} class class)
  xml_attribute(${widget} name name)
  if(NOT class MATCHES "^(hizuke::)?([A-Za-z_][A-Za-z0-9_]*)$")
    design_fail(${widget} "a widget class the design table does not know: ${class}")
  endif()
  set(class "${CMAKE_MATCH_2}")
  if(NOT name MATCHES "${design_identifier}")
    design_fail(${widget} "a widget name that is no C++ name: \"${name}\"")
  endif()
  set(geometry "0, 0, 0, 0")
  set(font_face "\"\"")
  set(font_height 0)
  set(font_bold false)
  set(font_italic false)
  set(caption "\"\"")
  set(picture "\"\"")
  set(settings "")
  set(controls "")
  set(control_names "")
  set(stacking "")
  design_children(${widget} children)
  foreach(child IN LISTS children)
    xml_name(${child} element)
    if(element STREQUAL "property")
      design_property(${child})
    elseif(element STREQUAL "widget" AND is_form)
      design_widget(${child} FALSE control)
      string(APPEND controls "      ${control},\n")
      xml_attribute(${child} name control_name)
      list(APPEND control_names "${control_name}")
    elseif(element STREQUAL "zorder" AND is_form)
      # The stacking order, which Qt Designer may write. The controls do not overlap, so it
      # shows nowhere; it must name them all the same.
      list(APPEND stacking ${child})
    else()
      design_fail(${child} "an element the design table does not know here: <${element}>")
    endif()
  endforeach()
  foreach(child IN LISTS stacking)
    design_word(${child} "${design_identifier}" stacked)
    if(NOT stacked IN_LIST control_names)
      design_fail(${child} "the stacking order names no control: ${stacked}")
    endif()
  endforeach()
  set(font "{${font_face}, ${font_height}, ${font_bold}, ${font_italic}}")
  set(${out} "{\"${class}\", \"${name}\", {${geometry}}, ${font}, ${caption}, ${picture}, {${settings}}}"
      PARENT_SCOPE)
  if(is_form)
    set(controls "${controls}" PARENT_SCOPE)
    set(control_names "${control_names}" PARENT_SCOPE)
  endif()
endfunction()

# One event bound to its handler, a member of the form's class.
function(design_connection connection form_name form_class control_names out)
  # The hints are where Qt Designer draws the connection's arrow.
  design_fields(${connection} "sender;signal;receiver;slot" hints)
  design_word(${sender} "${design_identifier}" sender_name)
  if(NOT sender_name STREQUAL form_name AND NOT sender_name IN_LIST control_names)
    design_fail(${sender} "an event of ${sender_name}, which is neither the form nor a control")
  endif()
  design_word(${signal} "^[A-Za-z_][A-Za-z0-9_]*\\(.*\\)$" event)
  string(REGEX REPLACE "\\(.*" "" event "${event}")
  design_word(${receiver} "${design_identifier}" receiver_name)
  if(NOT receiver_name STREQUAL form_name)
    design_fail(${receiver} "a handler of ${receiver_name}, not of the form ${form_name}")
  endif()
  design_word(${slot} "^[A-Za-z_][A-Za-z0-9_]*\\(.*\\)$" handler)
  string(REGEX REPLACE "\\(.*" "" handler "${handler}")
  set(${out} "{\"${sender_name}\", \"${event}\", &HandlerOf<&${form_class}::${handler}>}"
      PARENT_SCOPE)
endfunction()

xml_read("${UI}" ui)
xml_name(${ui} root)
if(NOT root STREQUAL "ui")
  design_fail(${ui} "a layout file starts with <ui>, not <${root}>")
endif()
set(form "")
set(form_class "")
set(tabstops "")
set(stop_elements "")
set(connection_elements "")
design_children(${ui} parts)
foreach(part IN LISTS parts)
  xml_name(${part} element)
  if(element STREQUAL "widget" AND form STREQUAL "")
    design_widget(${part} TRUE form)
    xml_attribute(${part} name form_name)
  elseif(element STREQUAL "class")
    design_word(${part} "${design_identifier}" form_class)
  elseif(element STREQUAL "tabstops")
    design_children(${part} stop_elements)
  elseif(element STREQUAL "connections")
    design_children(${part} connection_elements)
  elseif(element MATCHES "^(customwidgets|resources|slots|layoutdefault|author|comment)$")
    # What Qt Designer keeps for itself: the classes' headers, resource files, declared
    # slots, layout spacing and notes. The window is built from the rest.
  else()
    design_fail(${part} "an element the design table does not know here: <${element}>")
  endif()
endforeach()
if(form STREQUAL "")
  design_fail(${ui} "the layout has no form: no <widget> in <ui>")
endif()

foreach(stop IN LISTS stop_elements)
  xml_name(${stop} name)
  if(NOT name STREQUAL "tabstop")
    design_fail(${stop} "<tabstops> holds <${name}>, which the design table does not know")
  endif()
  design_word(${stop} "${design_identifier}" name)
  if(NOT name IN_LIST control_names)
    design_fail(${stop} "a tab stop that is no control: ${name}")
  endif()
  string(APPEND tabstops "\"${name}\", ")
endforeach()

set(connections "")
foreach(connection IN LISTS connection_elements)
  xml_name(${connection} name)
  if(NOT name STREQUAL "connection")
    design_fail(${connection} "<connections> holds <${name}>, which the design table does not know")
  endif()
  if(form_class STREQUAL "" OR NOT DEFINED HEADER)
    design_fail(${connection} "a handler needs the form's <class> and its header (-DHEADER=...)")
  endif()
  design_connection(${connection} "${form_name}" "${form_class}" "${control_names}" entry)
  string(APPEND connections "      ${entry},\n")
endforeach()

set(header "platform/vcl/Design.h")
if(DEFINED HEADER)
  set(header "${HEADER}")
endif()
get_filename_component(source "${UI}" NAME)
file(WRITE "${OUT}.new" "// Made from ${source} by cmake/DesignTable.cmake; edit the layout file instead.
#include \"${header}\"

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
