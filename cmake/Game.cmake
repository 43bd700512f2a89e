# The game is compiled twice from the same sources: Brisel keeps its texts in Shift-JIS,
# BriselSub in UTF-8. EXB_BRISEL selects the deliverable (see Header/Deliverable.h).
file(GLOB EXB_GAME_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Source/*.cpp)
list(REMOVE_ITEM EXB_GAME_SOURCES ${PROJECT_SOURCE_DIR}/Source/Main.cpp)

function(exb_add_game_library name brisel)
  add_library(${name} STATIC ${EXB_GAME_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/Header)
  target_compile_definitions(${name} PUBLIC EXB_BRISEL=${brisel})
  target_link_libraries(${name} PUBLIC exbplatform)
  if(brisel)
    target_compile_options(${name} PRIVATE -fexec-charset=CP932)
  endif()
endfunction()

# clang knows no execution character set but UTF-8, so only g++ builds Brisel; the clang build
# (fuzzing) makes BriselSub alone.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(EXB_BUILD_BRISEL ON)
else()
  set(EXB_BUILD_BRISEL OFF)
  message(STATUS "Brisel needs g++ (-fexec-charset=CP932); building BriselSub only")
endif()

if(EXB_BUILD_BRISEL)
  exb_add_game_library(game_brisel 1)
endif()
exb_add_game_library(game_sub 0)

function(exb_add_game_executable name gamelib encodinglib)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/Source/Main.cpp)
  target_link_libraries(${name} PRIVATE ${gamelib} ${encodinglib})
  get_target_property(brisel ${gamelib} INTERFACE_COMPILE_DEFINITIONS)
  if(brisel STREQUAL "EXB_BRISEL=1")
    target_compile_options(${name} PRIVATE -fexec-charset=CP932)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${EXB_GAME_DIR})
  if(TARGET game_data)
    add_dependencies(${name} game_data)
  endif()
endfunction()

if(EXB_BUILD_BRISEL)
  exb_add_game_executable(Brisel game_brisel exbplatform_brisel)
endif()
exb_add_game_executable(BriselSub game_sub exbplatform_briselsub)
