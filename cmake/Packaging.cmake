# What `cmake --install` puts where, and the Debian package CPack makes of it (scripts/package).
include(GNUInstallDirs)

set(VT_APP_ID com.vantatiltra.VantaTiltra)
set(VT_PACKAGING ${CMAKE_CURRENT_SOURCE_DIR}/packaging)

install(TARGETS vanta-tiltra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program opens its help pages from here when none sit beside it.
install(DIRECTORY help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vanta-tiltra/help)
install(FILES ${VT_PACKAGING}/${VT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VT_PACKAGING}/${VT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VT_PACKAGING}/vanta-tiltra.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian wants the manual page and the changelog compressed, reproducibly (no name or time stamp).
set(VT_MAN_GZ ${CMAKE_CURRENT_BINARY_DIR}/vanta-tiltra.1.gz)
set(VT_CHANGELOG_GZ ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${VT_MAN_GZ} ${VT_CHANGELOG_GZ}
    COMMAND gzip -9nc ${VT_PACKAGING}/vanta-tiltra.1 > ${VT_MAN_GZ}
    COMMAND gzip -9nc ${VT_PACKAGING}/changelog > ${VT_CHANGELOG_GZ}
    DEPENDS ${VT_PACKAGING}/vanta-tiltra.1 ${VT_PACKAGING}/changelog
    VERBATIM)
add_custom_target(vt_package_docs ALL DEPENDS ${VT_MAN_GZ} ${VT_CHANGELOG_GZ})
install(FILES ${VT_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VT_CHANGELOG_GZ} ${VT_PACKAGING}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vanta-tiltra)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vanta-tiltra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vanta Tiltra")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "business program for Thai used-car lots")
# One string: Debian's description lines stay under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vanta Tiltra keeps the books of a Thai used-car lot that also rents vehicles\n"
    "out and repairs them: vehicles bought into stock and sold with tax invoices\n"
    "and receipts, rentals with late-return fines, repair jobs drawing parts from\n"
    "stock, monthly billing, and tax, rental, service and profit reports. Every\n"
    "window and document is in Thai; several workstations share one database\n"
    "(SQLite or PostgreSQL).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vanta Tiltra developers <developers@vantatiltra.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries linked are found by dpkg-shlibdeps; Qt's plugins and the Thai fonts are loaded at run
# time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, fonts-thai-tlwg")
# pcscd serves the ID card reader; the program runs without it and says so at the counter.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "postgresql-client, pcscd")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
