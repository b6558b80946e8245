# `cpack -G DEB` in the build folder makes pellexsaver_<version>_<arch>.deb
# from the tree that cmake/Install.cmake lays out, placed under /usr.
set(PELLEX_PACKAGE_MAINTAINER "PellexSaver Maintainers <maintainers@pellexsaver.example.org>"
    CACHE STRING "Name and mail address in the package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellexsaver)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders the package makes are 0755 whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver of colour-cycling circle outlines")
set(CPACK_PACKAGE_DESCRIPTION
"Up to twenty circle outlines in smoothly cycling colours move under one of
nine rules: straight flight, falling and bouncing, a pull towards the
centre, a chain of followers, two kinds of schooling fish, billiard
collisions with and without gravity, and repeated explosions.

The saver covers every monitor when an idle tool such as xss-lock or
xautolock starts it, or draws into the window that a screen-saver daemon
such as XScreenSaver, xsecurelock or mate-screensaver hands it. A small
settings dialog picks the rule and the look of the circles.

pellexsaver-sim runs the same animation without a display, exactly
repeatable from a seed, and writes pictures, animations and state traces.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELLEX_PACKAGE_MAINTAINER}")
# Libraries come from the binaries; Qt's display plugins are loaded at run
# time, so no library scan finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The dialog's captions are drawn in a Japanese gothic face.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-vlgothic | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | xsecurelock | mate-screensaver | xss-lock | xautolock")

include(CPack)
