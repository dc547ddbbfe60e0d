REM String and maths functions on a form: type a text and a number, press Compute
REM (an empty edit computes on "  Meridolan 2.75  ")
DIM T$
DIM X
LABEL COMPUTE, CLOSED
FORM 1
CAPTION 1, "MERIDOLAN functions"
TOP 1, 100
LEFT 1, 100
WIDTH 1, 460
HEIGHT 1, 220
COMMAND_TARGET_IS 1
ALPHA 2
CAPTION 2, "Text or number:"
TOP 2, 14
LEFT 2, 10
EDIT 3
TOP 3, 10
LEFT 3, 120
WIDTH 3, 200
BUTTON 4
CAPTION 4, "Compute"
TOP 4, 8
LEFT 4, 330
ALPHA 5
TOP 5, 50
LEFT 5, 10
WIDTH 5, 440
ALPHA 6
TOP 6, 75
LEFT 6, 10
WIDTH 6, 440
ALPHA 7
TOP 7, 110
LEFT 7, 10
WIDTH 7, 440
ALPHA 8
TOP 8, 135
LEFT 8, 10
WIDTH 8, 440
ALPHA 9
TOP 9, 170
LEFT 9, 10
WIDTH 9, 440
ON_CLICK 4, COMPUTE
ON_CLOSE 1, CLOSED
GOSUB COMPUTE
END

COMPUTE:
T$ = TEXT$(3)
IF LEN(T$) = 0 THEN T$ = "  Meridolan 2.75  "
CAPTION 5, "Length " + STR$(LEN(T$)) + ", upper " + UPPER$(T$) + ", reversed " + REVERSE$(T$)
CAPTION 6, "Trimmed [" + TRIM$(T$) + "], first word " + LEFT$(TRIM$(T$), INSTR(TRIM$(T$) + " ", " ") - 1)
X = 0
IF NUMERIC(RIGHT_POS$(TRIM$(T$), INSTR(TRIM$(T$) + " ", " ") + 1)) = 1 THEN X = VAL(RIGHT_POS$(TRIM$(T$), INSTR(TRIM$(T$) + " ", " ") + 1))
CAPTION 7, "Number " + STR$(X) + ": square root " + STR$(SQR(ABS(X))) + ", sine " + STR$(SIN(X))
CAPTION 8, "INT " + STR$(INT(X)) + ", FRAC " + STR$(FRAC(X)) + ", squared " + STR$(POWER(X, 2)) + ", hex of INT " + HEX$(INT(X))
CAPTION 9, "MAX(len, 10) = " + STR$(MAX(LEN(T$), 10)) + ", MOD(len, 4) = " + STR$(MOD(LEN(T$), 4)) + ", CHR$(65 + len) = " + CHR$(65 + LEN(T$))
RETURN

CLOSED:
TERMINATE
RETURN
