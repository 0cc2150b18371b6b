# The grid control's repaint of a 40 x 1,000 grid scrolled to the middle in
# a 1280 x 1024 window, against one FillSolidRect of the same window.
if(TARGET dvr_grid)
  dvr_bench(grid_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/grid_bench.cpp LIBS dvr_grid)
endif()
