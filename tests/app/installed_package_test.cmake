# Installs the build into a fresh prefix and runs the package test of the window on the
# installed executable.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DUOMIRA_EXECUTABLE_UNDER_TEST=${PREFIX}/bin/duomira QT_QPA_PLATFORM=offscreen
          ${APP_TESTS} captionsComeFromTheProgramsOwnPackage
  RESULT_VARIABLE status)
file(REMOVE_RECURSE ${PREFIX})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed window lost its interface texts")
endif()
