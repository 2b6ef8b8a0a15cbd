# The Debian package of the client: `cpack -G DEB` in a build directory (tools/package), after the
# targets telvorix_musteri_paneli and telvorix_dist are built. It installs under /usr what dist/
# names; its dependencies are Debian's package names, read off the executable's libraries by
# dpkg-shlibdeps, and what the client loads without linking to it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME telvorix-musteri-paneli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Telvorix)
set(CPACK_PACKAGE_CONTACT "Telvorix <destek@telvorix.com.tr>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Telvorix Müşteri Paneli: customer panel of the Telvorix hosted switchboard")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[A desktop shell around an embedded browser (Qt WebEngine) that opens the
customer's web panel of the Telvorix hosted switchboard through the service's
connection server, with a corporate login, a remote-support launcher, a
full-screen mode and a session countdown. Turkish user interface.
Start it from the menu or with telvorix-musteri-paneli: it keeps its settings
in ~/.local/share/telvorix/bin/, made at the first start from
/etc/telvorix-musteri-paneli/bin/ where an administrator provides them.]])
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What is loaded without being linked: the X cursor library (Qt's xcb plugin opens it), the
# sans-serif font and its condensed faces (the main window's caption), Qt's Turkish translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxcursor1, fonts-dejavu-core, fonts-dejavu-extra, qt6-translations-l10n")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# dist/ installs /etc/telvorix-musteri-paneli/README, which dpkg keeps as a conffile.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian-control/conffiles)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# What is installed is built first (tools/package); packaging builds nothing else, such as the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# A demo build trusts the certificate of its local stand-in; it must never be packaged.
if(TELVORIX_DEMO_CERT_SHA256)
  install(CODE "message(FATAL_ERROR \"this build trusts a demo certificate (TELVORIX_DEMO_CERT_SHA256); package a build configured without it\")")
endif()

include(CPack)
