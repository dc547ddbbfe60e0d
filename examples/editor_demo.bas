REM Run from the editor: open this file with File > Open (its folder becomes the
REM current one) and press F9. File > Application (.exe) builds a program that
REM carries notes.txt inside itself.
DIM I%
LIST 1
TOP 1, 80
LEFT 1, 10
WIDTH 1, 280
HEIGHT 1, 120
FILE_ADD 1, "notes.txt"
GREET("the editor")
FOR I% = 1 TO COUNT(1)
  PRINT I%; ": "; ITEM_READ$(1, I%)
NEXT I%
END
#INCLUDE "editor_lib.bas"
