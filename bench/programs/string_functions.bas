REM LEFT$, MID$, LEN and ASC on every pass
DIM I%
DIM K%
DIM N%
DIM A$
DIM B$
DIM S$
A$ = "abcdefgh"
B$ = "0123456789012345678901"
FOR I% = 1 TO 1000000
K% = MOD(I%, 20) + 1
S$ = LEFT$(A$, 3) + MID$(B$, K%, 2)
N% = N% + LEN(S$) + ASC(RIGHT$(S$, 1))
NEXT I%
TRACE_ON "result_" + STR$(N%)
TRACE_OFF
TERMINATE
