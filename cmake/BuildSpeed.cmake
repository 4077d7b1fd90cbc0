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
# Precompiled headers were tried and left out: with the unity batches too few files are
# left to share them, and making them comes first, before anything else can compile.
option(BANNERCUT_UNITY "Compile the program's libraries in unity batches" ON)
set(BANNERCUT_UNITY_BATCH 8 CACHE STRING "Files per unity batch")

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

# Of those, the targets that compile files (not the custom ones).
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
