# make install: the logger, the shipped prefix list with its licence, the
# man page and the changelog (compressed, as Debian keeps them) and the
# copyright file. make uninstall removes what the install into the same
# DESTDIR and PREFIX recorded (a copy of install_manifest.txt), and then the
# folders that install made when they are left empty.
set(RAVN_INSTALL_FOLDERS ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/ravnlog ${CMAKE_INSTALL_MANDIR}/man1
  ${CMAKE_INSTALL_DOCDIR})
# Run before any file is put in place, so that it sees which folders are new.
install(CODE "set(RAVN_INSTALL_FOLDERS \"${RAVN_INSTALL_FOLDERS}\")")
install(SCRIPT cmake/record_install_folders.cmake)

install(TARGETS ravnlog RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/ZOVIDA.DAT data/ZOVIDA.LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/ravnlog)

# Compressed without name and time stamp, so that two builds give the same bytes.
function(ravn_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9n -c '${CMAKE_SOURCE_DIR}/${source}' > '${output}'"
    DEPENDS ${source} VERBATIM)
endfunction()
set(RAVN_MAN_PAGE ${CMAKE_BINARY_DIR}/ravnlog.1.gz)
set(RAVN_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
ravn_gzip(man/ravnlog.1 ${RAVN_MAN_PAGE})
ravn_gzip(doc/changelog ${RAVN_CHANGELOG})
add_custom_target(manpage ALL DEPENDS ${RAVN_MAN_PAGE} ${RAVN_CHANGELOG})
install(FILES ${RAVN_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES doc/copyright ${RAVN_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Installing builds nothing: make install and make deb build the two targets
# first, and the package is made from a finished tree.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# make deb: a Debian package whose Depends come from dpkg-shlibdeps, so it
# names only what the binary loads (libstdc++ is linked in).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ravnlog)
set(CPACK_PACKAGE_VERSION 1.0)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen contest log for short-wave listeners")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A classic PC-style 80 x 25 text-mode logger for today's terminals: it logs,\nchecks and scores every heard contact of a contest as it is typed and writes\nCabrillo 2.0 and ADIF exports.")
# Who answers for the package: make deb DEB_MAINTAINER="Name <address>".
set(RAVN_DEB_MAINTAINER "ravnlog developers <ravnlog@example.org>" CACHE STRING
  "The Maintainer field of the Debian package: a name and an address")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RAVN_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
