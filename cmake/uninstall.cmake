# cmake --build build --target uninstall: undoes `cmake --install build` (with the same
# prefix and DESTDIR) from the list of files it installed, install_manifest.txt
# (cmake/uninstall-files.cmake).
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DBGI_MANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
    -P ${PROJECT_SOURCE_DIR}/cmake/uninstall-files.cmake
  COMMENT "Removing the files that cmake --install installed"
  VERBATIM)
