# What `cmake --install` puts where; the Debian package (debian/) carries the
# same tree under /usr.
include(GNUInstallDirs)

# The programs find Qt in the system's library folders. The run path that
# qt_standard_project_setup() would bake in names folders we never install
# into, and Debian refuses run paths in packaged binaries.
set_target_properties(pellexsaver pellexsaver-sim pellex_dialog PROPERTIES INSTALL_RPATH "")
install(TARGETS pellexsaver pellexsaver-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The settings dialog's library, private to the program, which loads it from
# there for /c only.
install(TARGETS pellex_dialog LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/pellexsaver NAMELINK_SKIP)

set(PELLEX_APP_ID io.github.pellexsaver.PellexSaver)
install(FILES data/${PELLEX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${PELLEX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/pellexsaver.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Screen-saver daemons (XScreenSaver, mate-screensaver) run hacks only from
# their own folder: give them a link there, relative so that the tree can be
# moved or staged as a whole.
set(PELLEX_HACK_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
file(RELATIVE_PATH PELLEX_HACK_TARGET ${CMAKE_INSTALL_FULL_LIBEXECDIR}/xscreensaver
     ${CMAKE_INSTALL_FULL_BINDIR}/pellexsaver)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/hack)
file(CREATE_LINK ${PELLEX_HACK_TARGET} ${CMAKE_BINARY_DIR}/hack/pellexsaver SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/hack/pellexsaver DESTINATION ${PELLEX_HACK_DIR})
# xsecurelock runs the saver modules of its own folder, saver_*, without
# arguments: a module that finds the program relative to itself.
file(RELATIVE_PATH PELLEX_BINDIR_FROM_MODULE ${CMAKE_INSTALL_FULL_LIBEXECDIR}/xsecurelock ${CMAKE_INSTALL_FULL_BINDIR})
configure_file(data/xsecurelock/saver_pellexsaver.in ${CMAKE_BINARY_DIR}/xsecurelock/saver_pellexsaver @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/xsecurelock/saver_pellexsaver DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xsecurelock)
install(FILES data/screensavers/pellexsaver.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
install(FILES data/xscreensaver/pellexsaver.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)

# Manual pages and the changelog go compressed, as Debian wants them; -n keeps
# the name and time out of the gzip header so that builds repeat exactly.
find_program(PELLEX_GZIP gzip REQUIRED)
set(PELLEX_COMPRESSED_DOCS)
foreach(source man/pellexsaver.6 man/pellexsaver-sim.6 debian/changelog)
  get_filename_component(name ${source} NAME)
  set(compressed ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
    COMMAND ${PELLEX_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND PELLEX_COMPRESSED_DOCS ${compressed})
endforeach()
add_custom_target(pellex_compressed_docs ALL DEPENDS ${PELLEX_COMPRESSED_DOCS})
install(FILES ${CMAKE_BINARY_DIR}/compressed/pellexsaver.6.gz ${CMAKE_BINARY_DIR}/compressed/pellexsaver-sim.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(PELLEX_INSTALL_DOCS)
  install(FILES ${CMAKE_BINARY_DIR}/compressed/changelog.gz debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
