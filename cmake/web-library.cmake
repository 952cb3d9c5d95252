# The web library that `chalk web` builds a program's page against, from the web tree:
# libbgi.a of the very objects the pages link (graphics/, the platform layer, the web
# backend), the web's FreeType, the headers, the page (page.html), the shipped faces
# and link-options.txt (the pages' link options, one a line). `cmake --install` puts
# them in share/chalk/web/ of the prefix, where chalk looks beside its own library
# (or CHALK_WEB_LIBRARY names the folder).
get_property(bgi_web_backend_parts GLOBAL PROPERTY BGI_BACKEND_PARTS)
set(bgi_web_parts graphics platform ${bgi_web_backend_parts})
set(bgi_web_objects)
foreach(part IN LISTS bgi_web_parts)
  list(APPEND bgi_web_objects $<TARGET_OBJECTS:${part}>)
endforeach()
add_library(bgi_web STATIC ${bgi_web_objects})
set_target_properties(bgi_web PROPERTIES OUTPUT_NAME bgi LINKER_LANGUAGE CXX
  ARCHIVE_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/web-library")

get_directory_property(bgi_web_link_options DIRECTORY "${PROJECT_SOURCE_DIR}/web"
  DEFINITION web_link_options)
list(JOIN bgi_web_link_options "\n" bgi_web_link_lines)
file(WRITE "${PROJECT_BINARY_DIR}/web-library/link-options.txt" "${bgi_web_link_lines}\n")

set(bgi_web_dir "${CMAKE_INSTALL_DATADIR}/chalk/web")
install(TARGETS bgi_web ARCHIVE DESTINATION "${bgi_web_dir}/lib")
install(FILES "${BGI_WEB_FREETYPE}/lib/libfreetype.a" DESTINATION "${bgi_web_dir}/lib")
install(FILES "${PROJECT_SOURCE_DIR}/graphics/include/graphics.h"
  "${PROJECT_SOURCE_DIR}/graphics/include/conio.h" "${PROJECT_SOURCE_DIR}/graphics/include/dos.h"
  "${PROJECT_SOURCE_DIR}/graphics/include/bgi_api.h" DESTINATION "${bgi_web_dir}/include")
install(FILES "${PROJECT_SOURCE_DIR}/web/page.html"
  "${PROJECT_BINARY_DIR}/web-library/link-options.txt" DESTINATION "${bgi_web_dir}")
install(FILES ${BGI_FACES_PATHS} DESTINATION "${bgi_web_dir}/faces")
