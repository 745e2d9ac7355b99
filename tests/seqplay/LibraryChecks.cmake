# SPDX-License-Identifier: GPL-3.0-or-later
# What the playback and timer libraries show the loader: the symbols they
# export and the libraries they need.
find_program(ONDRIX_NM nm REQUIRED)
find_program(ONDRIX_READELF readelf REQUIRED)

add_test(NAME SeqPlayLibrary.ExportsOnlyItsEntryPoints
  COMMAND ${CMAKE_COMMAND}
    -DLIBRARY=$<TARGET_FILE:seqplay> -DNM=${ONDRIX_NM} -DREADELF=${ONDRIX_READELF}
    "-DEXPORTS=PLAYEVENT;_InitSeqPlay;_StopSeqPlay"
    -P ${CMAKE_CURRENT_LIST_DIR}/CheckLibrary.cmake)
add_test(NAME MmTimerLibrary.ExportsOnlyTheTimerCalls
  COMMAND ${CMAKE_COMMAND}
    -DLIBRARY=$<TARGET_FILE:ondrix_mmtimer> -DNM=${ONDRIX_NM} -DREADELF=${ONDRIX_READELF}
    "-DEXPORTS=timeBeginPeriod;timeEndPeriod;timeKillEvent;timePeriodRequests;timeSetEvent;timeWaitEventEnd"
    -P ${CMAKE_CURRENT_LIST_DIR}/CheckLibrary.cmake)
