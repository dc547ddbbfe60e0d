REM the primes below 2000000 by the sieve of Eratosthenes
DIM F%(2000000)
DIM I%
DIM J%
DIM C%
FOR I% = 2 TO 2000000
IF F%(I%) = 0
C% = C% + 1
IF I% <= 1000000
FOR J% = I% + I% TO 2000000 STEP I%
F%(J%) = 1
NEXT J%
END_IF
END_IF
NEXT I%
TRACE_ON "result_" + STR$(C%)
TRACE_OFF
TERMINATE
