# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DLIBRARY=... -DNM=... -DREADELF=... -DEXPORTS=a;b;c -P CheckLibrary.cmake
# Fails unless LIBRARY defines exactly the dynamic symbols EXPORTS, and needs
# no MIDI library and no library of the editor.
execute_process(COMMAND ${NM} -D --defined-only --format=just-symbols ${LIBRARY}
  OUTPUT_VARIABLE defined RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX REPLACE "\n$" "" defined "${defined}")
string(REPLACE "\n" ";" defined "${defined}")
list(SORT defined)
set(expected ${EXPORTS})
list(SORT expected)
if(NOT defined STREQUAL expected)
  message(FATAL_ERROR "${LIBRARY} exports [${defined}], expected [${expected}]")
endif()

execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic)
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
foreach(entry IN LISTS needed)
  if(entry MATCHES "rtmidi|asound|jack|ondrix_core|ondrix_platform|Qt")
    message(FATAL_ERROR "${LIBRARY} needs ${entry}")
  endif()
endforeach()
message(STATUS "${LIBRARY}: exports [${defined}]")
