REM A first MERIDOLAN program
DIM I%
DIM N$
N$ = "MERIDOLAN"
PRINT "Hello from " + N$
FOR I% = 1 TO 5
  PRINT "Line "; I%
NEXT I%
END
