' Extending the language with a library: numbers.so, built beside the
' interpreter from numbers.c, is called here by the name "numbers.dll".
DIM N%, I%, T$
LABEL caught
CAPTION 0, "Library calls"
WIDTH 0, 460
HEIGHT 0, 300
LIBRARY 1, "numbers.dll"
FUNCTION "SQUARE", "square", 1, "I", "CDECL"
FUNCTION "GCD", "gcd", 1, "II", "CDECL"
FUNCTION "NAME_LENGTH", "name_length", 1, "", "CDECL"
FUNCTION "SCALED", "scaled", 1, "I", "CDECL"
FUNCTION "BROKEN", "broken", 1, "I", "CDECL"
COMMAND "REMEMBER", "remember", 1, "SR", "CDECL"

T$ = ""
FOR I% = 1 TO 6
  T$ = T$ + STR$(SQUARE(I%)) + " "
NEXT I%
PRINT "Squares: " + T$
PRINT "GCD(84, 36) = " + STR$(GCD(84, 36))
REMEMBER "Meridolan", 2.5
PRINT "Remembered a name of " + STR$(NAME_LENGTH()) + " letters"
PRINT "SCALED(10) = " + STR$(SCALED(10))

' The C library itself, through DLL_ON and DLL_CALL1.
DLL_ON "libc.so.6"
N% = 0 - 17
PRINT "abs(" + STR$(N%) + ") = " + STR$(DLL_CALL1("abs", N%))
DLL_OFF

' A crashing entry is caught: the program goes on.
ON_ERROR_GOTO caught
N% = BROKEN(1)
caught:
PRINT "BROKEN(1): " + ERROR_TYPE$
