REM Lists kept sorted, a string list, and a grid saved to a file and loaded back
CAPTION 0, "Lists and grids"
WIDTH 0, 700
HEIGHT 0, 420
REM A list sorted once, then kept sorted as items arrive
LIST 1
LEFT 1, 10
TOP 1, 10
WIDTH 1, 150
HEIGHT 1, 170
ITEM_ADD 1, "pear"
ITEM_ADD 1, "Apple"
ITEM_ADD 1, "zucchini"
ITEM_ADD 1, "éclair"
SORT 1
SORT_ON 1
ITEM_ADD 1, "banana"
ITEM_ADD 1, "Elderberry"
ITEM_SELECT 1, 2
REM A combo box kept sorted, its second entry selected
COMBO 2
LEFT 2, 10
TOP 2, 190
WIDTH 2, 150
SORT_ON 2
ITEM_ADD 2, "red"
ITEM_ADD 2, "Green"
ITEM_ADD 2, "blue"
ITEM_SELECT 2, 2
REM A string list without a window: its items go into the list
DLIST 3
ITEM_ADD 3, "three"
ITEM_INSERT 3, 1, "one"
ITEM_INSERT 3, 2, "two"
ITEM_ADD 1, ITEM_READ$(3, 2)
REM A grid of squares, saved to a file
GRID 4
LEFT 4, 180
TOP 4, 10
WIDTH 4, 500
HEIGHT 4, 180
GRID_ROW 4, 6
GRID_COLUMN 4, 6
GRID_COLUMN_WIDTH 4, 70
GRID_FIXED_COLOR 4, 200, 220, 255
GRID_WRITE 4, 1, 1, "n"
GRID_WRITE 4, 1, 2, "n * n"
GRID_WRITE 4, 1, 3, "n * n * n"
GRID_WRITE 4, 2, 1, "1"
GRID_WRITE 4, 2, 2, "1"
GRID_WRITE 4, 2, 3, "1"
GRID_WRITE 4, 3, 1, "2"
GRID_WRITE 4, 3, 2, "4"
GRID_WRITE 4, 3, 3, "8"
GRID_WRITE 4, 4, 1, "3"
GRID_WRITE 4, 4, 2, "9"
GRID_WRITE 4, 4, 3, "27"
GRID_COLUMN_SIZING_ON 4
GRID_SAVE 4, 4, 3, "lists_grid.txt"
REM A second grid loads the file back, and gets one more row
GRID 5
LEFT 5, 180
TOP 5, 200
WIDTH 5, 500
HEIGHT 5, 180
GRID_ROW 5, 6
GRID_COLUMN 5, 4
GRID_LOAD 5, "lists_grid.txt"
GRID_ROW_INSERT 5, 2
GRID_WRITE 5, 2, 1, "0"
GRID_WRITE 5, 2, 2, "0"
GRID_WRITE 5, 2, 3, "0"
