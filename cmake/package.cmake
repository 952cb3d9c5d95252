# The Debian packages (cpack -G DEB, as scripts/package.sh runs it), one per install
# component, under /usr:
#
#   libbgi<soname version>  (runtime)  the shared library and the faces it draws with
#   libbgi-dev              (dev)      headers, the static library, bgi.pc, the CMake
#                                      package, chalk, the docs and the examples
#   chalk-games             (games)    slider and blaster in /usr/games, their manual
#                                      pages, desktop entries and icons
#
# Each has the copyright file (the zlib licence and every licence of the faces) and the
# changelog (packaging/changelog) in /usr/share/doc/<package>/. Their dependencies are
# the shared libraries that their programs load, as dpkg-shlibdeps finds them, and
# each other's at the same version.

# The runtime package is named by the soname's version, as Debian names library
# packages: libbgi.so.0.2 is in libbgi0.2.
get_target_property(bgi_soversion bgi SOVERSION)
set(bgi_runtime_package libbgi${bgi_soversion})
set(bgi_maintainer "Chalk developers <maintainers@chalk.invalid>")
set(bgi_packages runtime ${bgi_runtime_package} dev libbgi-dev games chalk-games)

if(BGI_DEBIAN_PACKAGE)
  # The copyright file: ours, then each face package's licence as it ships it.
  file(READ "${PROJECT_SOURCE_DIR}/LICENSE" BGI_LICENCE)
  set(BGI_SONAME_VERSION ${bgi_soversion})
  list(JOIN bgi_face_packages ", " BGI_FACE_PACKAGES)
  set(BGI_FACE_LICENCES "")
  foreach(package IN LISTS bgi_face_packages)
    file(READ "${BGI_FACES_DIR}/${package}.copyright" licence)
    string(APPEND BGI_FACE_LICENCES "\n----- ${package} -----\n\n${licence}")
  endforeach()
  set(bgi_copyright "${PROJECT_BINARY_DIR}/package/copyright")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/copyright.in" "${bgi_copyright}" @ONLY)
  # The changelog, compressed as Debian keeps it (-n: the same bytes every time).
  find_program(BGI_GZIP gzip REQUIRED)
  execute_process(COMMAND "${BGI_GZIP}" -9nc "${PROJECT_SOURCE_DIR}/packaging/changelog"
    OUTPUT_FILE "${PROJECT_BINARY_DIR}/package/changelog.gz" COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/packaging/changelog" "${PROJECT_SOURCE_DIR}/packaging/copyright.in")
  set(pairs ${bgi_packages})
  while(pairs)
    list(POP_FRONT pairs component package)
    install(FILES "${bgi_copyright}" "${PROJECT_BINARY_DIR}/package/changelog.gz"
      DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${package}" COMPONENT ${component})
  endwhile()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev games)
set(CPACK_PACKAGE_NAME chalk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Chalk developers")
set(CPACK_PACKAGE_CONTACT "${bgi_maintainer}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # <package>_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${bgi_maintainer}")
set(CPACK_DEBIAN_PACKAGE_SOURCE chalk)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${bgi_runtime_package})
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libbgi-dev)
set(CPACK_DEBIAN_GAMES_PACKAGE_NAME chalk-games)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_GAMES_PACKAGE_SECTION games)

# The shlibs file for libbgi.so.<soname version> (a program built on this version runs
# with any later one of the same soname), and ldconfig's trigger, by which dpkg runs
# ldconfig once after installing or removing any number of libraries.
file(WRITE "${PROJECT_BINARY_DIR}/package/shlibs"
  "libbgi ${bgi_soversion} ${bgi_runtime_package} (>= ${PROJECT_VERSION})\n")
file(WRITE "${PROJECT_BINARY_DIR}/package/triggers" "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
  "${PROJECT_BINARY_DIR}/package/shlibs;${PROJECT_BINARY_DIR}/package/triggers")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "classic BGI graphics interface (graphics.h) as a library
libbgi gives C and C++ programs the classic BGI drawing interface (graphics.h,
with conio.h, dos.h, alloc.h and process.h): initgraph, lines, figures, fills,
text, pages, images, the mouse and the keys, in a real window through SDL2 or
headless, driven by a script.
.
This package has the shared library and the faces it draws its text with (those
of Debian's font packages as links to their files).")
set(CPACK_COMPONENT_DEV_DESCRIPTION "development files of the BGI graphics library, and the chalk command
libbgi gives C and C++ programs the classic BGI drawing interface (graphics.h,
with conio.h, dos.h, alloc.h and process.h).
.
This package has the headers, the static library, bgi.pc for pkg-config, the
CMake package bgi (bgi::bgi, bgi::bgi_static), the documentation with example
programs, and chalk, which builds and runs a program in one step (chalk run
prog.c), makes it a web page or a Windows program, and runs it headless on an
input script.")
set(CPACK_COMPONENT_GAMES_DESCRIPTION "slider and blaster, two games on the BGI graphics library
slider is a sliding-tile picture puzzle: put the picture back together by
sliding its tiles into the empty place. blaster is a shooter: the ship follows
the mouse and shoots down the enemy craft before their shots wear it down.")

# The library's own packages at this very version: the development files and the
# games need the runtime (the games draw with its faces).
set(bgi_exact "${bgi_runtime_package} (= ${PROJECT_VERSION})")
# The runtime's faces that are links need their font packages.
get_property(bgi_font_packages GLOBAL PROPERTY BGI_FACE_FONT_PACKAGES)
if(bgi_font_packages)
  list(JOIN bgi_font_packages ", " CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS)
endif()
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${bgi_exact}")
set(CPACK_DEBIAN_GAMES_PACKAGE_DEPENDS "${bgi_exact}")
# Building programs: pkg-config and a compiler; linking the static library also needs
# the development packages of what it is built on (the platform's, then those of the
# parts below it, bgi_backend_needs).
set(CPACK_DEBIAN_DEV_PACKAGE_RECOMMENDS "pkg-config, gcc | c-compiler, g++ | c++-compiler")
set(suggests libfreetype-dev libfontconfig-dev)
get_property(backend_parts GLOBAL PROPERTY BGI_BACKEND_PARTS)
foreach(part IN LISTS backend_parts)
  get_target_property(packages ${part} BGI_DEBIAN_PACKAGES)
  if(packages)
    list(APPEND suggests ${packages})
  endif()
endforeach()
list(APPEND suggests emscripten g++-mingw-w64-x86-64-posix)
list(JOIN suggests ", " CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS)
include(CPack)
