# The faces the library draws with (platform/fonts/shipped_faces.tsv), made into the
# tree's faces/ folder: each face file once, faces.tsv (a row per distinct request: what
# the text code looks up at run time), fonts.tsv (each font number's file, from which a
# web page takes the faces of its own fonts) and each package's licence as
# <package>.copyright; and beside them the bitmap and stroke fonts of the classic
# screen (platform/fonts/shipped_classic_fonts.tsv) with classic.tsv. Every build uses this folder: the native build finds it beside
# the library or the program once installed (share/chalk/faces) and in the tree before,
# the web pages bundle it, the Windows zip carries it as faces\. A file that is missing
# stops the configuration with its name and its package.
set(BGI_FACES_LIST "${PROJECT_SOURCE_DIR}/platform/fonts/shipped_faces.tsv")
set(BGI_FACES_DIR "${PROJECT_BINARY_DIR}/faces")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${BGI_FACES_LIST}")

# Each package's licence, copied once as <package>.copyright.
macro(bgi_face_licence name)
  if(NOT "${name}" IN_LIST bgi_face_packages)
    list(APPEND bgi_face_packages "${name}")
    set(licence "/usr/share/doc/${name}/copyright")
    if(NOT EXISTS "${licence}")
      message(FATAL_ERROR "${licence} is missing: install the Debian package ${name}")
    endif()
    file(COPY_FILE "${licence}" "${BGI_FACES_DIR}/${name}.copyright" ONLY_IF_DIFFERENT)
  endif()
endmacro()

file(STRINGS "${BGI_FACES_LIST}" bgi_face_rows REGEX "^[0-9]")
set(bgi_faces_table "")
set(bgi_fonts_table "")
set(bgi_face_queries)
set(bgi_face_files)
set(bgi_face_packages)
file(MAKE_DIRECTORY "${BGI_FACES_DIR}")
foreach(row IN LISTS bgi_face_rows)
  string(REPLACE "\t" ";" fields "${row}")
  list(LENGTH fields count)
  if(NOT count EQUAL 10)
    message(FATAL_ERROR "${BGI_FACES_LIST}: a row of ${count} columns, not 10: ${row}")
  endif()
  list(GET fields 0 number)
  list(SUBLIST fields 1 4 query)
  list(GET fields 5 package)
  list(GET fields 6 path)
  list(SUBLIST fields 7 3 face)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "font ${number}'s face ${path} is missing: install the Debian "
      "package ${package} (scripts/setup.sh does)")
  endif()
  get_filename_component(file "${path}" NAME)
  string(APPEND bgi_fonts_table "${number}\t${file}\n")
  string(JOIN "\t" query_key ${query})
  if(NOT query_key IN_LIST bgi_face_queries)
    list(APPEND bgi_face_queries "${query_key}")
    string(JOIN "\t" face_fields ${face})
    string(APPEND bgi_faces_table "${query_key}\t${file}\t${face_fields}\n")
  endif()
  if(NOT file IN_LIST bgi_face_files)
    list(APPEND bgi_face_files "${file}")
    file(COPY_FILE "${path}" "${BGI_FACES_DIR}/${file}" ONLY_IF_DIFFERENT)
  endif()
  bgi_face_licence("${package}")
endforeach()
# Written only when they change, so that an unchanged list rebuilds nothing.
file(CONFIGURE OUTPUT "${BGI_FACES_DIR}/faces.tsv" CONTENT "${bgi_faces_table}" @ONLY)
file(CONFIGURE OUTPUT "${BGI_FACES_DIR}/fonts.tsv" CONTENT "${bgi_fonts_table}" @ONLY)

# The bitmap and stroke fonts (platform/fonts/shipped_classic_fonts.tsv): each file once
# (a .gz one decompressed, so that no build needs zlib to read it), classic.tsv (each
# font number's kind and file) and each package's licence.
set(BGI_CLASSIC_FONTS_LIST "${PROJECT_SOURCE_DIR}/platform/fonts/shipped_classic_fonts.tsv")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${BGI_CLASSIC_FONTS_LIST}")
file(STRINGS "${BGI_CLASSIC_FONTS_LIST}" bgi_classic_rows REGEX "^[0-9]")
set(bgi_classic_table "")
foreach(row IN LISTS bgi_classic_rows)
  string(REPLACE "\t" ";" fields "${row}")
  list(LENGTH fields count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "${BGI_CLASSIC_FONTS_LIST}: a row of ${count} columns, not 4: ${row}")
  endif()
  list(GET fields 0 number)
  list(GET fields 1 kind)
  list(GET fields 2 package)
  list(GET fields 3 path)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "font ${number}'s file ${path} is missing: install the Debian "
      "package ${package} (scripts/setup.sh does)")
  endif()
  get_filename_component(file "${path}" NAME)
  string(REGEX REPLACE "\\.gz$" "" file "${file}")
  string(APPEND bgi_classic_table "${number}\t${kind}\t${file}\n")
  if(NOT file IN_LIST bgi_face_files)
    list(APPEND bgi_face_files "${file}")
    if(path MATCHES "\\.gz$")
      find_program(BGI_GZIP gzip REQUIRED)
      execute_process(COMMAND "${BGI_GZIP}" -dc "${path}" OUTPUT_FILE "${BGI_FACES_DIR}/${file}.new"
        RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "${path} cannot be decompressed (gzip: ${status})")
      endif()
      file(COPY_FILE "${BGI_FACES_DIR}/${file}.new" "${BGI_FACES_DIR}/${file}" ONLY_IF_DIFFERENT)
      file(REMOVE "${BGI_FACES_DIR}/${file}.new")
    else()
      file(COPY_FILE "${path}" "${BGI_FACES_DIR}/${file}" ONLY_IF_DIFFERENT)
    endif()
  endif()
  bgi_face_licence("${package}")
endforeach()
file(CONFIGURE OUTPUT "${BGI_FACES_DIR}/classic.tsv" CONTENT "${bgi_classic_table}" @ONLY)

# What the folder holds, for those that copy it whole.
set(BGI_FACES_FILES faces.tsv fonts.tsv classic.tsv ${bgi_face_files})
foreach(package IN LISTS bgi_face_packages)
  list(APPEND BGI_FACES_FILES "${package}.copyright")
endforeach()
# Nothing else stays in the folder: a face the list no longer names goes.
file(GLOB bgi_faces_present RELATIVE "${BGI_FACES_DIR}" "${BGI_FACES_DIR}/*")
foreach(present IN LISTS bgi_faces_present)
  if(NOT present IN_LIST BGI_FACES_FILES)
    file(REMOVE_RECURSE "${BGI_FACES_DIR}/${present}")
  endif()
endforeach()
list(TRANSFORM BGI_FACES_FILES PREPEND "${BGI_FACES_DIR}/" OUTPUT_VARIABLE BGI_FACES_PATHS)
