# The engine is the SQLCipher that pkg-config names (PKG_CONFIG_PATH chooses another one).
# Its include folder (…/include/sqlcipher) is on the path and the sources include
# <sqlite3.h> through data/Engine.h, so the header found is the one beside that library.
# What would still find another sqlite3.h (a header of another engine on an earlier
# include folder) fails the build loudly: here, when a program built with the engine's own
# settings sees a header of another version than its library's, and in every unit that
# includes the engine, against the library's version found here.

set(engine_check_dir ${CMAKE_BINARY_DIR}/CMakeFiles/EngineCheck)
file(WRITE ${engine_check_dir}/EngineVersion.c [=[
#include <sqlite3.h>
#include <stdio.h>
int main(void)
{
    printf("%d;%s;%d;%s", SQLITE_VERSION_NUMBER, SQLITE_VERSION, sqlite3_libversion_number(),
           sqlite3_libversion());
    return 0;
}
]=])
try_run(engine_run_result engine_compile_result ${engine_check_dir}/build
  ${engine_check_dir}/EngineVersion.c
  LINK_LIBRARIES PkgConfig::SQLCIPHER
  COMPILE_OUTPUT_VARIABLE engine_compile_output
  RUN_OUTPUT_VARIABLE engine_run_output)
if(NOT engine_compile_result OR NOT engine_run_result EQUAL 0)
  message(FATAL_ERROR "A program with the engine's header and library (pkg-config sqlcipher: "
    "${SQLCIPHER_CFLAGS} ${SQLCIPHER_LDFLAGS}) does not build or run:\n"
    "${engine_compile_output}${engine_run_output}")
endif()
list(GET engine_run_output 0 engine_header_number)
list(GET engine_run_output 1 engine_header_version)
list(GET engine_run_output 2 engine_library_number)
list(GET engine_run_output 3 engine_library_version)
if(NOT engine_header_number EQUAL engine_library_number)
  message(FATAL_ERROR "The engine's header found (through ${SQLCIPHER_INCLUDE_DIRS}) is of "
    "version ${engine_header_version}, its library (${SQLCIPHER_LINK_LIBRARIES}) of "
    "${engine_library_version}: pkg-config sqlcipher must name the header and the library "
    "of one engine.")
endif()
message(STATUS "The engine: SQLite ${engine_library_version} (${SQLCIPHER_MODULE_NAME} "
  "${SQLCIPHER_VERSION})")
target_compile_definitions(PkgConfig::SQLCIPHER INTERFACE
  QUENDRA_ENGINE_VERSION_NUMBER=${engine_library_number})
# Another header or library in their place (an upgrade of the engine) configures again.
foreach(dir ${SQLCIPHER_INCLUDE_DIRS})
  if(EXISTS ${dir}/sqlite3.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/sqlite3.h)
  endif()
endforeach()
foreach(library ${SQLCIPHER_LINK_LIBRARIES})
  if(EXISTS ${library})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${library})
  endif()
endforeach()
