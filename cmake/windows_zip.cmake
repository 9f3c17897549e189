# Run by make windows-zip (cmake -P): stages the files of the zip in a
# folder named like it, README.txt with CR LF lines, and packs them.
get_filename_component(zip_dir ${ZIP} DIRECTORY)
set(stage ${zip_dir}/ravnlog-${VERSION}-win64)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(COPY ${EXE} ${SOURCE}/data/ZOVIDA.DAT ${SOURCE}/data/ZOVIDA.LICENSE DESTINATION ${stage})
file(READ ${SOURCE}/data/README-windows.txt text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${stage}/README.txt "${text}")
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip
                        ravnlog-${VERSION}-win64/ravnlog.exe ravnlog-${VERSION}-win64/ZOVIDA.DAT
                        ravnlog-${VERSION}-win64/ZOVIDA.LICENSE ravnlog-${VERSION}-win64/README.txt
                WORKING_DIRECTORY ${zip_dir} RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "could not pack ${ZIP}")
endif()
