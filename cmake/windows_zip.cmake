# Run by make windows-zip (cmake -P): stages the files of the zip in a
# folder ravnlog, which unpacked into C:\ is the C:\ravnlog that README.txt
# names (the same for every version, so that a new one replaces the old),
# the two texts with CR LF lines for Notepad, and packs them.
get_filename_component(zip_dir ${ZIP} DIRECTORY)
set(top ravnlog)
set(stage_dir ${zip_dir}/zip-stage)
set(stage ${stage_dir}/${top})
file(REMOVE_RECURSE ${stage_dir})
file(MAKE_DIRECTORY ${stage})
file(COPY ${EXE} ${SOURCE}/data/ZOVIDA.DAT DESTINATION ${stage})

# A text of the source tree with CR LF line ends, after PREFIX.
function(write_windows_text source target prefix)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${target} "${prefix}${text}")
endfunction()
write_windows_text(${SOURCE}/data/README-windows.txt ${stage}/README.txt "")
# The licence is UTF-8 (its copyright sign and quotation marks are part of
# the text it asks to be kept); the byte-order mark makes every Notepad,
# also those older than Windows 10's, read it as UTF-8 and not as ANSI.
string(ASCII 239 187 191 bom)
write_windows_text(${SOURCE}/data/ZOVIDA.LICENSE ${stage}/ZOVIDA.LICENSE "${bom}")

file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip
                        ${top}/ravnlog.exe ${top}/ZOVIDA.DAT ${top}/ZOVIDA.LICENSE ${top}/README.txt
                WORKING_DIRECTORY ${stage_dir} RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "could not pack ${ZIP}")
endif()
