REM the same loop with arithmetic only
DIM I%
DIM X
DIM Y
DIM S
FOR I% = 1 TO 1000000
X = I% / 1000
Y = X * X - X
S = S + Y
NEXT I%
TRACE_ON "result_" + STR$(S)
TRACE_OFF
TERMINATE
