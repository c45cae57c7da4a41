# Installs the build into PREFIX, checks the files a desktop and a packager
# look for, then plays the headless tour from PREFIX/bin with no content
# folder named and no --save-dir: the content must be the prefix's, the log
# must land under $XDG_STATE_HOME/wheelhouse.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} OUTPUT_QUIET RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
set(expected bin/wheelhouse share/wheelhouse/content/scenes/GamePlay.json share/wheelhouse/content/fonts/sans.ttf
  share/applications/wheelhouse.desktop share/icons/hicolor/256x256/apps/wheelhouse.png
  share/metainfo/wheelhouse.metainfo.xml)
if(MAN)
  list(APPEND expected share/man/man6/wheelhouse.6)
endif()
foreach(f ${expected})
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
set(home ${PREFIX}/home)
file(MAKE_DIRECTORY ${home})
execute_process(
  COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u WH_CONTENT HOME=${home} XDG_DATA_HOME=${home}/data
    XDG_STATE_HOME=${home}/state ${PREFIX}/bin/wheelhouse --headless --seed 7
  WORKING_DIRECTORY ${home} RESULT_VARIABLE played OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT played EQUAL 0 OR NOT out MATCHES " 0 failed")
  message(FATAL_ERROR "the installed tour failed (${played}):\n${out}\n${err}")
endif()
file(READ ${home}/state/wheelhouse/wheelhouse.log log)
string(FIND "${log}" "content ${PREFIX}/share/wheelhouse/content" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the installed binary did not use the installed content:\n${log}")
endif()
file(REMOVE_RECURSE ${PREFIX})
