# The backends: the one list of them, at the end of this file. Each entry makes
#
#   - the option BGI_BACKEND_<NAME>, with its default, and refused where the backend
#     cannot be built;
#   - when the option is on: the folder <name>/ built (its CMakeLists.txt makes the
#     static library backend_<name>, whose make_<name>() makes the backend), the entry
#     in the table of backends (in the order of this list: the first one built is the
#     default of BGI_BACKEND), BGI_HAVE_<NAME>=1 for the platform, and the library's
#     objects in libbgi.
#
# Adding a backend is a folder of its own (copy stub/) and one entry here.
#
#   bgi_backend(<name> "<what it is>" DEFAULT <ON | OFF | a system>
#               [ONLY <system>] [NOT_ON <system>...] [SLOW_START] [ALWAYS_COMPILED]
#               [MODULE])
#
# DEFAULT     the option's default: ON, OFF, or on exactly where the system is
#             (WIN32: a build for Windows; EMSCRIPTEN: a build for the web)
# ONLY        the backend builds for that system alone
# NOT_ON      the backend does not build for these systems
# SLOW_START  its start waits on a window system long enough (tens of milliseconds)
#             for the platform to do work of its own on a second thread meanwhile
# ALWAYS_COMPILED  its folder is compiled even with the option off, as a check that it
#             still builds (it then stays out of the table and of libbgi)
# MODULE      the backend is a module of its own (<name>/ makes the module target
#             bgi_backend_<name> too), loaded only when a program chooses it, so that
#             a program that runs on another backend never loads its libraries: the
#             table's entry loads it (module_posix.cpp), and libbgi holds neither the
#             backend nor its dependencies (POSIX systems only)
#
# After the list, BGI_BACKENDS names the backends built, in the table's order,
# BGI_BACKEND_FOLDERS the folders compiled, and BGI_BACKEND_OPTIONS every option.

set(BGI_BACKENDS)
set(BGI_BACKEND_FOLDERS)
set(BGI_BACKEND_OPTIONS)

# How a system is named when a backend is refused for it.
set(bgi_system_WIN32 "Windows (scripts/build-windows.sh)")
set(bgi_system_EMSCRIPTEN "the web (Emscripten's toolchain: scripts/build-web.sh)")

function(bgi_backend name help)
  cmake_parse_arguments(PARSE_ARGV 2 arg "SLOW_START;ALWAYS_COMPILED;MODULE" "DEFAULT;ONLY"
    "NOT_ON")
  string(TOUPPER "${name}" upper)
  set(option BGI_BACKEND_${upper})
  if(${arg_DEFAULT})
    set(default ON)
  else()
    set(default OFF)
  endif()
  option(${option} "Build the ${name} backend: ${help}" ${default})
  set(BGI_BACKEND_OPTIONS ${BGI_BACKEND_OPTIONS} ${option} PARENT_SCOPE)
  if(${option} AND DEFINED arg_ONLY)
    if(NOT ${arg_ONLY})
      message(FATAL_ERROR "the ${name} backend builds only for ${bgi_system_${arg_ONLY}}: "
        "-D${option}=OFF")
    endif()
  endif()
  foreach(system IN LISTS arg_NOT_ON)
    if(${option} AND ${system})
      message(FATAL_ERROR "a build for ${bgi_system_${system}} has no ${name} backend: "
        "-D${option}=OFF")
    endif()
  endforeach()
  set(BGI_BACKEND_${upper}_SLOW_START ${arg_SLOW_START} PARENT_SCOPE)
  if(${option} AND arg_MODULE AND WIN32)
    message(FATAL_ERROR "the ${name} backend: modules are loaded on POSIX systems only")
  endif()
  set(BGI_BACKEND_${upper}_MODULE ${arg_MODULE} PARENT_SCOPE)
  if(${option})
    set(BGI_BACKENDS ${BGI_BACKENDS} ${name} PARENT_SCOPE)
  endif()
  if(${option} OR arg_ALWAYS_COMPILED)
    set(BGI_BACKEND_FOLDERS ${BGI_BACKEND_FOLDERS} ${name} PARENT_SCOPE)
  endif()
endfunction()

# What a backend's library needs besides its own linking, for the parts of the build
# that gather every backend's: the pkg-config modules (libbgi links them and names them
# in bgi.pc and the CMake package), the system libraries (linked by libbgi, named in
# bgi.pc), and the Debian development packages (suggested by the Debian package).
#
#   bgi_backend_needs(<target> [PKG_MODULES ...] [SYSTEM_LIBRARIES ...] [DEBIAN ...])
function(bgi_backend_needs target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PKG_MODULES;SYSTEM_LIBRARIES;DEBIAN")
  set_target_properties(${target} PROPERTIES BGI_PKG_MODULES "${arg_PKG_MODULES}"
    BGI_SYSTEM_LIBRARIES "${arg_SYSTEM_LIBRARIES}" BGI_DEBIAN_PACKAGES "${arg_DEBIAN}")
endfunction()

# ---- the list, in the order of the table of backends

# A real window on the Windows desktop (MinGW-w64 builds; scripts/build-windows.sh).
bgi_backend(win32 "a real window on Windows" DEFAULT WIN32 ONLY WIN32)
# A module of its own (lib/chalk/backend-sdl.so): a headless run never loads SDL2 and
# the libraries below it.
bgi_backend(sdl "a real window (needs SDL2 and X11)" DEFAULT ON NOT_ON WIN32 EMSCRIPTEN
  SLOW_START MODULE)
bgi_backend(headless "scripts, a virtual clock, snapshots" DEFAULT ON NOT_ON EMSCRIPTEN)
# The program in a web page (WebAssembly through Emscripten: scripts/build-web.sh).
bgi_backend(web "a canvas in a web page (Emscripten only)" DEFAULT OFF ONLY EMSCRIPTEN)
# The backend to copy when adding one: it builds everywhere, and is compiled in every
# build to check that it still does.
bgi_backend(stub "the backend to copy: a window in memory, no input" DEFAULT OFF
  ALWAYS_COMPILED)

# ---- what must hold of the backends together

if(NOT BGI_BACKENDS)
  list(JOIN BGI_BACKEND_OPTIONS ", " options)
  message(FATAL_ERROR "no backend: turn one of them on (${options})")
endif()
if(BGI_TESTS AND NOT BGI_BACKEND_HEADLESS)
  message(FATAL_ERROR "the tests run programs on the headless backend: turn on "
    "BGI_BACKEND_HEADLESS or turn off BGI_TESTS")
endif()
