# Read by ctest after the end-to-end tests are listed: the longest of them have the highest cost,
# so that ctest starts them first and none is left running on its own at the end of a run. (A
# clean clone has no timings of an earlier run for ctest to go by.) Pairs of a pattern of test
# names and the test's time in seconds on CI's two cores.
set(_long_e2e_tests
  "RoomRunE2eTest.*seed11" 60
  "PollingE2eTest.EveryonePolled" 32
  "LateArrivalE2eTest" 27
  "ServerRestartE2eTest.BothClientsComeBack" 24
  "DeviceSwitchE2eTest" 17
  "CameraComesBackE2eTest.*WhileSheIsAway" 17
  "ServerRestartE2eTest" 14
  "RoomRunStepsE2eTest" 14
  "OwnCameraStaysE2eTest" 13
  "PollingE2eTest.PollingOnTheWall" 12
  "RoomStateRestartE2eTest.TheGuardedRoom" 11
  "LeaveAfterLostConnectionE2eTest" 11)
foreach(_test IN LISTS test_e2e_TESTS)
  set(_rest ${_long_e2e_tests})
  while(_rest)
    list(POP_FRONT _rest _pattern _seconds)
    if(_test MATCHES "${_pattern}")
      set_tests_properties("${_test}" PROPERTIES COST ${_seconds})
      break()
    endif()
  endwhile()
endforeach()
