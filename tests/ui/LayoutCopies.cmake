# SPDX-License-Identifier: MIT
# What the layout file's tests share: copies of ui/Unit1.ui, each in a folder of its own
# under OUT, and the design table made from one. SOURCE is the project's folder.

file(READ "${SOURCE}/ui/Unit1.ui" layout_original)

# Writes `text` as the layout of the folder named `variant`.
function(layout_write variant text)
  file(MAKE_DIRECTORY "${OUT}/${variant}")
  file(WRITE "${OUT}/${variant}/Unit1.ui" "${text}")
endfunction()

# The original layout with every `from` replaced by `to`; `from` must be in it.
function(layout_changed from to out)
  string(FIND "${layout_original}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "ui/Unit1.ui holds no ${from}")
  endif()
  string(REPLACE "${from}" "${to}" text "${layout_original}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Makes the design table of the variant's layout: sets `failed` and `said` (what the maker
# wrote) in the caller, and `table`, the table's text, when it was made.
function(layout_table variant)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DUI=${OUT}/${variant}/Unit1.ui -DOUT=${OUT}/${variant}/Unit1Design.cpp
            -DFUNCTION=Form1Design -DHEADER=ui/Unit1.h -P ${SOURCE}/cmake/DesignTable.cmake
    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  set(table "")
  if(NOT failed)
    file(READ "${OUT}/${variant}/Unit1Design.cpp" table)
  endif()
  set(failed "${failed}" PARENT_SCOPE)
  set(said "${said}" PARENT_SCOPE)
  set(table "${table}" PARENT_SCOPE)
endfunction()
