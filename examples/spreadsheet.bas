REM Spreadsheet: the workbook window started, a new workbook filled with a small table
REM by EXCEL_WRITE, then read back with EXCEL_READ$ and printed. Numbers written as
REM decimal texts are kept as numbers ("2.50" reads back as "2.5").
CAPTION 0, "Spreadsheet"
WIDTH 0, 420
HEIGHT 0, 300
DIM I%, R$, LINE$
EXCEL_START
EXCEL_FILE_NEW 1
EXCEL_WRITE "A1", "Fruit"
EXCEL_WRITE "B1", "Price"
EXCEL_WRITE "C1", "Quantity"
EXCEL_WRITE "A2", "Apple"
EXCEL_WRITE "B2", "0.40"
EXCEL_WRITE "C2", "12"
EXCEL_WRITE "A3", "Pear"
EXCEL_WRITE "B3", "0.55"
EXCEL_WRITE "C3", "8"
EXCEL_WRITE "a4", "Plum"
EXCEL_WRITE "$B$4", "2.50"
EXCEL_WRITE "C4", "3"
REM A range is written whole
EXCEL_WRITE "D1:D4", "shop"
PRINT "Read back from the active sheet:"
FOR I% = 1 TO 4
  R$ = STR$(I%)
  LINE$ = EXCEL_READ$("A" + R$) + "  " + EXCEL_READ$("B" + R$) + "  " + EXCEL_READ$("C" + R$)
  PRINT "  "; LINE$; "  "; EXCEL_READ$("D" + R$)
NEXT I%
PRINT "Empty cell E1: ["; EXCEL_READ$("E1"); "]"
