# orv_add_library(<name> SOURCES ... DEPENDS ...)
# One static library per source folder; the program's shared library links all of them.
set_property(GLOBAL PROPERTY ORV_LIBRARIES "")

function(orv_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY ORV_LIBRARIES ${name})
endfunction()
