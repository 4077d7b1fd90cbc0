# A quicker first build, applied once every folder is read.
#
# Unity builds (BANNERCUT_UNITY, on by default): the program's own libraries compile
# their files in batches, so the Qt headers are read once per batch instead of once per
# file; on two cores that halves the program's first build. The tests, benchmarks and
# fuzz targets keep one object per file: their files keep helpers of the same names
# (ResizeCase, Write ...) in anonymous namespaces, which would clash in one batch.
#
# Each file of a class with signals or properties includes its moc output at its end
# ("moc_TrackBox.cpp"), so the moc code is compiled with headers already read instead
# of in a file of its own that reads them all again. And moc runs for a target as soon as
# the target's build starts: it reads only the target's own headers, so it need not wait
# for the libraries the target links (AUTOGEN_ORIGIN_DEPENDS), which would chain every
# library of the program one after another on two cores.
#
# Precompiled headers (BANNERCUT_PCH, off by default): the common Qt and standard
# headers once per kind of target, shared by every other target of that kind. With the
# unity batches there are too few files left for them to pay off.
option(BANNERCUT_UNITY "Compile the program's libraries in unity batches" ON)
option(BANNERCUT_PCH "Precompile the common Qt and standard headers" OFF)
set(BANNERCUT_UNITY_BATCH 8 CACHE STRING "Files per unity batch")

set(_std_headers <algorithm> <cstdint> <functional> <memory> <optional> <string> <vector>)
set(_gui_headers <QByteArray> <QColor> <QDir> <QFile> <QFileInfo> <QImage> <QObject> <QPainter>
  <QPixmap> <QString>)
set(_widgets_headers ${_gui_headers} <QApplication> <QWidget>)

# Every target defined in a folder and the folders below it.
function(_bannercut_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _bannercut_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# True when the target links Qt or GoogleTest, directly or through our own libraries.
function(_bannercut_links target what out)
  set(found FALSE)
  get_target_property(libs ${target} LINK_LIBRARIES)
  foreach(lib IN LISTS libs)
    if(lib STREQUAL what OR lib MATCHES "^${what}")
      set(found TRUE)
    elseif(TARGET ${lib} AND NOT lib MATCHES "::")
      _bannercut_links(${lib} ${what} sub)
      if(sub)
        set(found TRUE)
      endif()
    endif()
    if(found)
      break()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_bannercut_compiled targets out)
  set(kept)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY|SHARED_LIBRARY)$")
      list(APPEND kept ${target})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

_bannercut_targets_below(${PROJECT_SOURCE_DIR} _all_targets)
_bannercut_compiled("${_all_targets}" _all_targets)

set_target_properties(${_all_targets} PROPERTIES AUTOGEN_ORIGIN_DEPENDS OFF)

if(BANNERCUT_UNITY)
  set(_program_targets)
  foreach(dir fileio kwlib imaging controls app)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt AND
       (dir STREQUAL "fileio" OR dir IN_LIST BANNERCUT_PARTS))
      _bannercut_targets_below(${PROJECT_SOURCE_DIR}/${dir} targets)
      list(APPEND _program_targets ${targets})
    endif()
  endforeach()
  _bannercut_compiled("${_program_targets}" _program_targets)
  set_target_properties(${_program_targets} PROPERTIES
    UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${BANNERCUT_UNITY_BATCH})
endif()

# A precompiled header is used only with the very same Qt modules' definitions
# (QT_WIDGETS_LIB and so on), so there is one set per kind of target, each made by
# one target and reused by the others of its kind:
#   imaging       Qt Core and Gui
#   kwlib         Qt Widgets
#   qt_test_main  Qt Widgets and GoogleTest (the tests that need a QApplication)
if(BANNERCUT_PCH AND TARGET kwlib AND TARGET imaging)
  target_precompile_headers(imaging PRIVATE ${_std_headers} ${_gui_headers})
  target_precompile_headers(kwlib PRIVATE ${_std_headers} ${_widgets_headers})
  if(TARGET qt_test_main)
    target_precompile_headers(qt_test_main PRIVATE ${_std_headers} ${_widgets_headers}
      <gtest/gtest.h>)
  endif()
  foreach(target IN LISTS _all_targets)
    if(target MATCHES "^(imaging|kwlib|qt_test_main)$")
      continue()
    endif()
    _bannercut_links(${target} "Qt6::Widgets" uses_widgets)
    _bannercut_links(${target} "Qt6::Gui" uses_gui)
    _bannercut_links(${target} "qt_test_main" qt_test)
    if(qt_test)
      target_precompile_headers(${target} REUSE_FROM qt_test_main)
    elseif(uses_widgets)
      target_precompile_headers(${target} REUSE_FROM kwlib)
    elseif(uses_gui)
      target_precompile_headers(${target} REUSE_FROM imaging)
    endif()
  endforeach()
endif()
