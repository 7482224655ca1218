# Shared build settings of every library and program of the project.

set(QUENDRA_WARNINGS -Wall -Wextra -Wshadow -Wsuggest-override)

# The Qt headers most form units pull in, built once per library.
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
    target_precompile_headers(${name} PRIVATE ${QUENDRA_PCH_HEADERS})
  endif()
endfunction()
