# cmake -DCOMPILER=... -DPLATFORM=<platform folder> -DWORK=<empty folder> -P EngineHeaderChoice.cmake
#
# The engine's header the units find is the one in the include folder pkg-config names
# (…/include/sqlcipher), passed as the build passes it, and not the system engine's
# (/usr/include/sqlcipher/sqlite3.h) or a plain engine's (/usr/include/sqlite3.h); and a
# header of another version than the library's stops the compile. A made-up engine's folder
# stands for another engine installed beside the system's.

set(include ${WORK}/other-engine/include/sqlcipher)
file(REMOVE_RECURSE ${WORK}/other-engine)
file(WRITE ${include}/sqlite3.h "#define OTHER_ENGINE_HEADER 1\n#define SQLITE_VERSION_NUMBER 3042000\n")
file(WRITE ${WORK}/unit.cpp "#include \"data/Engine.h\"\n#ifndef OTHER_ENGINE_HEADER\n#error \"the system engine's header was found\"\n#endif\n")

# compile(library-version result-variable output-variable)
function(compile library_version result output)
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${PLATFORM} -isystem ${include}
      -DQUENDRA_ENGINE_VERSION_NUMBER=${library_version} ${WORK}/unit.cpp
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

compile(3042000 code out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "The header of the engine pkg-config names was not the one found:\n${out}")
endif()

compile(3015002 code out)
if(code EQUAL 0 OR NOT out MATCHES "not the one of the library pkg-config names")
  message(FATAL_ERROR "A header of another version than the library's compiled:\n${out}")
endif()
