# Unity builds (TELLMAR_UNITY): the sources that compile on their own all the
# same, each because it defines a file-local name that another source of its
# target, or a header another source includes, defines too (test fixtures
# often do). Paths are from the top of the tree; a path that names no
# source of any target stops the configuration, so the list cannot go stale.
include_guard(GLOBAL)

set(TELLMAR_UNITY_ALONE
  Munder/model/text/PageText.cpp
  Munder/model/text/ScriptLibrary.cpp
  Munder/sheets/wx/PagePropertiesSheet.cpp
  Munder/sheets/wx/TaskSheetDialog.cpp
  Munder/shell/wx/MainFramePages.cpp
  Munder/shell/wx/dialogs/NewProjectWizardDialog.cpp
  Munder/shell/wx/dialogs/QuestionDialogs.cpp
  Munder/shell/wx/pageview/HtmlDialog.cpp
  Munder/views/SourceTokenizer.cpp
  Munder/views/design/ContextCommands.cpp
  Munder/views/design/DesignCardTracker.cpp
  Munder/views/design/ToolInsertion.cpp
  MunderTools/core/EightBall.cpp
  MunderTools/wx/ScriptWaitWindows.cpp
  platform/base/ReplaceBatch.cpp
  platform/canvas/PngDecode.cpp
  platform/net/CurlBackgroundFetcher.cpp
  tests/Munder/model/page/MunderDocTest.cpp
  tests/Munder/model/page/UndoStoreTest.cpp
  tests/Munder/model/page/XMunderDocTest.cpp
  tests/Munder/publishing/PublishResultsLogTest.cpp
  tests/Munder/shell/MainFrameProjectsTest.cpp
  tests/Munder/shell/simhost/SimulatorBarsTest.cpp
  tests/Munder/views/DesignPageTest.cpp
  tests/Munder/views/FindReplaceTest.cpp
  tests/Munder/views/FontChoiceTest.cpp
  tests/Munder/views/LinksAndMenuTest.cpp
  tests/Munder/views/SourceViewTest.cpp
  tests/Munder/views/ZorvekHtmlViewTest.cpp
  tests/Munder/views/design/DesignPageTest.cpp
  tests/Munder/views/design/DesignViewTest.cpp
  tests/Munder/views/design/EditTest.cpp
  tests/Munder/views/design/ImportTest.cpp
  tests/Munder/views/design/RoundTripTest.cpp
  tests/MunderTools/SimpleToolProxyTest.cpp
  tests/platform/htmledit/IndexTest.cpp
  tests/platform/htmledit/NavigationTest.cpp
  tests/platform/htmledit/layout/RenderTest.cpp
  tests/platform/xml/ReparseTest.cpp
  tests/platform/xml/SafetyTest.cpp
  tests/platform/xml/ValidateTest.cpp
  tests/scenario/ProjectScenario.cpp
  tests/scenario/ShellScenario.cpp
  tests/scenario/SimulatorScenario.cpp
  tests/simulators/NokiaScreenTest.cpp
)

function(_tellmar_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    _tellmar_targets_under(${child} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once at the end of the top folder, when every target is known.
function(tellmar_unity_exclusions)
  if(NOT TELLMAR_UNITY)
    return()
  endif()
  set(alone)
  foreach(path IN LISTS TELLMAR_UNITY_ALONE)
    list(APPEND alone ${CMAKE_SOURCE_DIR}/${path})
  endforeach()
  set(unmatched ${alone})
  _tellmar_targets_under(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE full)
      if(full IN_LIST alone)
        set_source_files_properties(${full} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        list(REMOVE_ITEM unmatched ${full})
      endif()
    endforeach()
  endforeach()
  # A tree configured without its windows (the fuzz build) compiles only part
  # of the list; the whole tree's configuration keeps it from going stale.
  if(NOT TELLMAR_BUILD_GUI)
    return()
  endif()
  if(NOT TELLMAR_BUILD_TESTS)
    list(FILTER unmatched EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/tests/")
  endif()
  if(unmatched)
    message(FATAL_ERROR "TELLMAR_UNITY_ALONE (cmake/TellmarUnity.cmake) names what no target compiles: ${unmatched}")
  endif()
endfunction()
