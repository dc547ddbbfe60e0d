REM a WHILE loop of one million passes
DIM I%
WHILE I% < 1000000
I% = I% + 1
END_WHILE
TRACE_ON "result_" + STR$(I%)
TRACE_OFF
TERMINATE
