REM bubble sort of 3000 pseudo-random numbers
DIM A%(3000)
DIM I%
DIM J%
DIM T%
DIM X%
DIM S
X% = 1
FOR I% = 1 TO 3000
X% = MOD(X% * 75 + 74, 65537)
A%(I%) = X%
NEXT I%
FOR I% = 1 TO 2999
FOR J% = 1 TO 3000 - I%
IF A%(J%) > A%(J% + 1)
T% = A%(J%)
A%(J%) = A%(J% + 1)
A%(J% + 1) = T%
END_IF
NEXT J%
NEXT I%
FOR I% = 1 TO 3000
S = S + A%(I%) * I%
NEXT I%
TRACE_ON "result_" + STR$(S)
TRACE_OFF
TERMINATE
