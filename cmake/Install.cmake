# What `make install` puts below the prefix: the two programs, the sample skins, the
# documentation, a desktop entry with its icon, the MIME type of skin files and the plugins
# (the browser; the runner's window system). An installed tavolin finds the skins in
# share/tavolin/skin beside its bin folder and keeps the user's files in the XDG folders.
include(GNUInstallDirs)

install(TARGETS scrivel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(tavolin_docdir ${CMAKE_INSTALL_DATADIR}/doc/tavolin)
install(FILES README.md DESTINATION ${tavolin_docdir})
install(DIRECTORY docs/ DESTINATION ${tavolin_docdir} FILES_MATCHING PATTERN "*.md")

if(NOT TAVOLIN_ENGINE_ONLY)
  install(TARGETS tavolin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Configuration files that running the checkout left beside the skins are the user's.
  install(DIRECTORY skin/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tavolin/skin
          PATTERN "*.config" EXCLUDE PATTERN ".*" EXCLUDE)
  install(FILES data/tavolin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/tavolin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES data/tavolin-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tavolin.xml)
  # The plugins, where the installed programs look for them: ../lib/tavolin beside bin.
  install(TARGETS scrivel_qt LIBRARY DESTINATION lib/tavolin)
  if(TAVOLIN_WEBENGINE)
    install(TARGETS tavolin_webengine LIBRARY DESTINATION lib/tavolin)
  endif()
endif()
