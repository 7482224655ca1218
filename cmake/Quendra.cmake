# Shared build settings of every library and program of the project.

set(QUENDRA_WARNINGS -Wall -Wextra -Wshadow -Wsuggest-override)

# Several sources of a target compile as one unit, so the Qt headers are read once per
# batch instead of once per file. On for every build, so that two file-local names that
# clash show in every developer's build: a file's local helpers carry names of their own.
option(QUENDRA_UNITY "Compile the sources of each target in batches (unity build)" ON)
if(QUENDRA_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

# lld links the large test programs in a fraction of the time of the default linker.
find_program(QUENDRA_LLD NAMES ld.lld)
if(QUENDRA_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The Qt headers most form units pull in, built once for all libraries (quendra_pch).
set(QUENDRA_PCH_HEADERS
  <QtCore/QString>
  <QtCore/QStringList>
  <QtCore/QVariant>
  <QtCore/QObject>
  <QtWidgets/QWidget>
  <QtWidgets/QDialog>
  <QtWidgets/QLabel>
  <QtWidgets/QLineEdit>
  <QtWidgets/QPushButton>
  <QtWidgets/QLayout>
  <vector>
  <memory>
  <functional>
)

# quendra_pch_target(name [EXECUTABLE] HEADERS ... LINKS ... [HEADERS_OF ...]): a target
# whose only work is one precompiled header that others reuse (a header per target costs
# seconds of compile and a large file each). EXECUTABLE: for programs, compiled as they
# are (-fPIE). The compiler takes the header only where every definition it was built
# with (QT_CORE_LIB, ...) is set too: LINKS are what every user links, HEADERS_OF are
# libraries whose headers it holds without their definitions.
function(quendra_pch_target name)
  cmake_parse_arguments(ARG "EXECUTABLE" "" "HEADERS;LINKS;HEADERS_OF" ${ARGN})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Builds the precompiled header only.\nint main() { return 0; }\n")
  endif()
  if(ARG_EXECUTABLE)
    add_executable(${name} ${source})
  else()
    add_library(${name} OBJECT ${source})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  foreach(lib ${ARG_HEADERS_OF})
    target_include_directories(${name} SYSTEM PRIVATE
      $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  quendra_settings(${name})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  # Not a program of the project: it stays out of the program folder.
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# The reused header must be built with the same options as the target that uses it: the
# same warnings, definitions and position-independent code (all Qt users have it).
function(quendra_use_pch target pch)
  target_precompile_headers(${target} REUSE_FROM ${pch})
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

function(quendra_settings target)
  target_compile_options(${target} PRIVATE ${QUENDRA_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER SQLITE_HAS_CODEC)
endfunction()

# quendra_library(name SOURCES ... LINKS ... [NO_PCH] [INCLUDE_DIR dir])
# A static library. Its headers are included with their folder ("core/Unitdm1.h"), so
# the public include folder is the project's top folder unless INCLUDE_DIR says
# otherwise (the platform parts use platform/, as "data/Dataset.h").
function(quendra_library name)
  cmake_parse_arguments(ARG "NO_PCH" "INCLUDE_DIR" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(ARG_INCLUDE_DIR)
    target_include_directories(${name} PUBLIC ${ARG_INCLUDE_DIR})
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  quendra_settings(${name})
  if(NOT ARG_NO_PCH)
    quendra_use_pch(${name} quendra_pch)
  endif()
endfunction()
