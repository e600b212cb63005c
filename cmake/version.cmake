# qb_version_record(<target> [VERSION <major.minor.build.revision>])
# Writes the program's file version into an ELF note ("Quilmo", type 1, four 16-bit parts) of
# the target, where the updater reads it from the file without running the program.
function(qb_version_record target)
  cmake_parse_arguments(V "" "VERSION" "" ${ARGN})
  if(NOT V_VERSION)
    set(V_VERSION ${PROJECT_VERSION})
  endif()
  string(REPLACE "." ";" parts "${V_VERSION}")
  list(LENGTH parts n)
  while(n LESS 4)
    list(APPEND parts 0)
    math(EXPR n "${n} + 1")
  endwhile()
  list(GET parts 0 a)
  list(GET parts 1 b)
  list(GET parts 2 c)
  list(GET parts 3 d)
  set(src ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_note.c)
  file(CONFIGURE OUTPUT ${src} CONTENT
"#include <stdint.h>
struct qb_version_note { uint32_t namesz, descsz, type; char name[8]; uint16_t part[4]; };
__attribute__((used, section(\".note.quilmo.version\"), aligned(4)))
static const struct qb_version_note qb_version = {7, 8, 1, \"Quilmo\", {${a}, ${b}, ${c}, ${d}}};
")
  target_sources(${target} PRIVATE ${src})
endfunction()
