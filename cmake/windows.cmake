# make windows-zip: ravnlog-VERSION-win64.zip with the .exe, the prefix
# list, its licence and a README.txt for Windows users (CR LF lines).
set(RAVN_VERSION 1.0)
set(RAVN_ZIP ${CMAKE_BINARY_DIR}/ravnlog-${RAVN_VERSION}-win64.zip)
add_custom_command(OUTPUT ${RAVN_ZIP}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DEXE=$<TARGET_FILE:ravnlog> -DZIP=${RAVN_ZIP}
          -DVERSION=${RAVN_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/windows_zip.cmake
  DEPENDS ravnlog data/ZOVIDA.DAT data/ZOVIDA.LICENSE data/README-windows.txt cmake/windows_zip.cmake
  VERBATIM)
add_custom_target(windows-zip DEPENDS ${RAVN_ZIP})
