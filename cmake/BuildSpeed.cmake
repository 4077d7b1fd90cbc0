# A quicker first build, applied to every target once all folders are read: the
# common Qt and standard headers are precompiled once per kind of target and reused
# by all the others of that kind (-DBANNERCUT_PCH=ON; off by default until its first-build
# time has been measured on a quiet machine). Unity builds are
# not used: the test files keep their own helpers of the same names (ResizeCase,
# Write ...) in anonymous namespaces, which clash when files are compiled together.
option(BANNERCUT_PCH "Precompile the common Qt and standard headers" OFF)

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

_bannercut_targets_below(${PROJECT_SOURCE_DIR} _all_targets)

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
    get_target_property(type ${target} TYPE)
    if(target MATCHES "^(imaging|kwlib|qt_test_main)$"
       OR NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY|SHARED_LIBRARY)$")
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
