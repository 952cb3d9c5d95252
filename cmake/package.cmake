# The Debian package chalk (cpack -G DEB, as scripts/package.sh runs it): everything that
# installs, under /usr. Its dependencies are the shared libraries that the library and
# the games load, as dpkg-shlibdeps finds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chalk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Chalk developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "the classic BGI graphics interface (graphics.h) as a library, with two games")
set(CPACK_PACKAGE_DESCRIPTION "\
libbgi gives C and C++ programs the classic BGI drawing interface (graphics.h, with
conio.h, dos.h, alloc.h and process.h): initgraph, lines, figures, fills, text, pages, images, the mouse and
the keys, in a real window through SDL2 or headless, driven by a script. The package has
the shared and the static library, the headers, bgi.pc for pkg-config, the CMake package
bgi (bgi::bgi), the games slider and blaster, the documentation and example programs.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # chalk_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Chalk developers")
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The shlibs file for libbgi.so.<soname version>, and ldconfig run on install and removal.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# pkg-config for building programs (the faces the library draws with are in the package
# itself, share/chalk/faces). Linking the static library also needs the development
# packages of what it is built on.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkg-config")
# The platform's, then those of the parts below it (bgi_backend_needs).
set(suggests libfreetype-dev libfontconfig-dev)
get_property(backend_parts GLOBAL PROPERTY BGI_BACKEND_PARTS)
foreach(part IN LISTS backend_parts)
  get_target_property(packages ${part} BGI_DEBIAN_PACKAGES)
  if(packages)
    list(APPEND suggests ${packages})
  endif()
endforeach()
list(JOIN suggests ", " CPACK_DEBIAN_PACKAGE_SUGGESTS)
include(CPack)
