# The manual pages (packaging/man/: chalk.1 with the library's development files,
# slider.6 and blaster.6 with the games) compressed as Debian installs them, and the
# games' desktop entries and icons (packaging/).
find_program(BGI_GZIP gzip)
set(bgi_man_dir "${PROJECT_BINARY_DIR}/man")
file(MAKE_DIRECTORY "${bgi_man_dir}")
foreach(page chalk.1 slider.6 blaster.6)
  set(source "${PROJECT_SOURCE_DIR}/packaging/man/${page}")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  string(REGEX MATCH "[0-9]$" section "${page}")
  if(page STREQUAL "chalk.1")
    set(component dev)
  else()
    set(component games)
  endif()
  if(BGI_GZIP)
    # -n: no name or time inside, so that the same page compresses to the same bytes.
    execute_process(COMMAND "${BGI_GZIP}" -9nc "${source}" OUTPUT_FILE "${bgi_man_dir}/${page}.gz"
      COMMAND_ERROR_IS_FATAL ANY)
    set(installed "${bgi_man_dir}/${page}.gz")
  else()
    set(installed "${source}")
  endif()
  install(FILES "${installed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}"
    COMPONENT ${component})
endforeach()

foreach(game slider blaster)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/${game}.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT games)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/icons/${game}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps" COMPONENT games)
endforeach()
