# make install: the logger, the shipped prefix list with its licence, and the
# man page (compressed, as Debian keeps them). make uninstall removes what
# install_manifest.txt records.
install(TARGETS ravnlog RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/ZOVIDA.DAT data/ZOVIDA.LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/ravnlog)

set(RAVN_MAN_PAGE ${CMAKE_BINARY_DIR}/ravnlog.1.gz)
add_custom_command(OUTPUT ${RAVN_MAN_PAGE}
  COMMAND sh -c "gzip -9n -c '${CMAKE_SOURCE_DIR}/man/ravnlog.1' > '${RAVN_MAN_PAGE}'"
  DEPENDS man/ravnlog.1 VERBATIM)
add_custom_target(manpage ALL DEPENDS ${RAVN_MAN_PAGE})
install(FILES ${RAVN_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ravnlog team")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
