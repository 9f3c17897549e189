# Part of make install, which names the record in the environment (CPack's
# own install into its staging folder keeps none): adds to the record the
# folders of RAVN_INSTALL_FOLDERS (relative to the install prefix) that do
# not exist yet, each with the parents it needs, so that make uninstall can
# take away what this install made and nothing that was there before. The
# names hold no DESTDIR; the record is kept deepest first.
set(record "$ENV{RAVN_FOLDER_RECORD}")
if(record STREQUAL "")
  return()
endif()
set(created)
if(EXISTS "${record}")
  file(STRINGS "${record}" created)
endif()
foreach(folder IN LISTS RAVN_INSTALL_FOLDERS)
  cmake_path(SET path NORMALIZE "${CMAKE_INSTALL_PREFIX}/${folder}")
  string(REGEX REPLACE "(.)/$" "\\1" path "${path}")
  while(NOT IS_DIRECTORY "$ENV{DESTDIR}${path}" AND NOT path STREQUAL "/" AND NOT path STREQUAL "")
    list(APPEND created "${path}")
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES created)
list(SORT created)
list(REVERSE created)
list(JOIN created "\n" text)
if(NOT text STREQUAL "")
  file(WRITE "${record}" "${text}\n")
endif()
