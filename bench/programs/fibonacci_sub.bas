REM 200000 SUB calls, each an iterative Fibonacci with local variables
DIM I%
DIM R%
DIM S
FOR I% = 1 TO 200000
FIB(10)
S = S + R%
NEXT I%
TRACE_ON "result_" + STR$(S)
TRACE_OFF
TERMINATE
SUB FIB(N%)
DIM_LOCAL A%, B%, T%, K%
A% = 0
B% = 1
FOR K% = 1 TO N%
T% = A% + B%
A% = B%
B% = T%
NEXT K%
R% = A%
END_SUB
