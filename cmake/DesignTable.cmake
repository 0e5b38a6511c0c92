# SPDX-License-Identifier: MIT
# Turns a layout file (Qt Designer's .ui) into the C++ design table every toolkit builds the
# window from, so the layout is written once; DesignTable.xsl does the work, with xsltproc:
#   cmake -DUI=Unit1.ui -DOUT=Unit1Design.cpp -DFUNCTION=Form1Design [-DHEADER=ui/Unit1.h]
#         [-DXSLTPROC=/usr/bin/xsltproc] -P DesignTable.cmake
# What the table cannot hold stops the build, naming the file and line.
cmake_minimum_required(VERSION 3.25)

if(NOT XSLTPROC)
  find_program(XSLTPROC xsltproc)
  if(NOT XSLTPROC)
    message(FATAL_ERROR "xsltproc makes the design table; install the Debian package xsltproc")
  endif()
endif()

# A DTD's entities stand for text written elsewhere, in the DTD or in another file: the
# table would hold what the layout does not show. Qt Designer writes none, so one is refused before the
# parser reads it. The file is well-formed or the parser says so; here only its prolog (the
# XML declaration, comments, processing instructions and white space) is passed over.
file(READ "${UI}" layout)
string(ASCII 239 187 191 bom)
set(prolog_part "[ \t\r\n]|<!--([^-]|-[^-])*-->|<[?]([^?]|[?]+[^?>])*[?]+>")
if(layout MATCHES "^(${bom})?((${prolog_part})*)<!DOCTYPE")
  string(REGEX MATCHALL "\n" breaks "${CMAKE_MATCH_2}")
  list(LENGTH breaks line)
  math(EXPR line "${line} + 1")
  message(NOTICE "${UI}:${line}: error: a DOCTYPE is not read: the layout is what its elements say")
  message(FATAL_ERROR "no design table made from ${UI}")
endif()

set(header "")
if(DEFINED HEADER)
  set(header "${HEADER}")
endif()
get_filename_component(source "${UI}" NAME)
execute_process(
  COMMAND ${XSLTPROC} --nonet --stringparam source "${source}"
          --stringparam header "${header}" --stringparam function "${FUNCTION}"
          --output "${OUT}.new" ${CMAKE_CURRENT_LIST_DIR}/DesignTable.xsl "${UI}"
  RESULT_VARIABLE failed ERROR_VARIABLE said)
if(failed)
  file(REMOVE "${OUT}.new")
  # The parser's message or the stylesheet's, as it wrote them: file and line first.
  message(NOTICE "${said}")
  message(FATAL_ERROR "no design table made from ${UI}")
endif()
# Unchanged output keeps its time stamp, so nothing is rebuilt for nothing.
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
