# Installing Orvanta as a desktop program (program, layouts, icon, menu entry, metainfo, manual
# page) and the Debian package made from that install (tools/package.sh).
include(GNUInstallDirs)

set(ORVANTA_LAYOUTS_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/orvanta/layouts")
# The installed program finds its layouts from its own folder, so a prefix can be moved.
file(RELATIVE_PATH layouts_from_program "/${CMAKE_INSTALL_BINDIR}"
  "/${ORVANTA_LAYOUTS_INSTALL_DIR}")
target_compile_definitions(orvanta_core PRIVATE
  ORVANTA_INSTALLED_LAYOUTS="${layouts_from_program}")

set(packaging "${CMAKE_SOURCE_DIR}/packaging")
set(generated "${CMAKE_BINARY_DIR}/packaging")
set(ORVANTA_APPSTREAM_ID "org.orvanta.orvanta")
set(ORVANTA_MAN_LAYOUTS "${CMAKE_INSTALL_FULL_DATADIR}/orvanta/layouts")
configure_file("${packaging}/orvanta.metainfo.xml.in"
  "${generated}/${ORVANTA_APPSTREAM_ID}.metainfo.xml" @ONLY)
configure_file("${packaging}/orvanta.1.in" "${generated}/orvanta.1" @ONLY)
# Manual pages are installed compressed, as Debian does (-n: the same bytes on every build).
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT "${generated}/orvanta.1.gz"
  COMMAND "${GZIP_PROGRAM}" -9nfk "${generated}/orvanta.1"
  DEPENDS "${generated}/orvanta.1" "${packaging}/orvanta.1.in"
  COMMENT "Compressing the manual page")
add_custom_target(orvanta_manpage ALL DEPENDS "${generated}/orvanta.1.gz")

install(TARGETS orvanta RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/layouts/" DESTINATION "${ORVANTA_LAYOUTS_INSTALL_DIR}"
  PATTERN "README.md" EXCLUDE)
install(FILES "${packaging}/orvanta.svg"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${packaging}/orvanta.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${generated}/${ORVANTA_APPSTREAM_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${generated}/orvanta.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# The Debian package. dpkg-shlibdeps finds the libraries the program links; what it loads at
# run time (Qt's SQL drivers) and the fonts the screens and printouts draw with are named here.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "orvanta")
set(CPACK_PACKAGE_VENDOR "The Orvanta developers")
set(CPACK_PACKAGE_CONTACT "The Orvanta developers <orvanta@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "office program of one school")
set(CPACK_PACKAGE_DESCRIPTION
  "Students from application to transfer certificate, fees with numbered receipts, \
attendance, examinations and mark sheets, the academic calendar, and the printed reports on \
all of these, for the office of one school. The data is one SQLite file, or a PostgreSQL \
server shared by the office PCs.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, libqt6sql6-psql, fonts-noto-core, fonts-dejavu-core")
include(CPack)
