REM A small sprite game: steer the ship with the arrow keys and dodge the rocks.
REM Run it from this folder (cd examples; meridolan sprites.bas): the pictures
REM ship.bmp and rock.bmp lie beside it, and their black pixels are transparent.
DIM T, K%, X%, Y%, I%, N%, SCORE%, LIVES%, PLAYING%
DIM RX%(4), RY%(4), RV%(4)
LABEL KEYS, CLOSED, NEW_ROCK
CAPTION 0, "MERIDOLAN sprites"
WIDTH 0, 440
HEIGHT 0, 360
SCENE2D 1
LEFT 1, 10
TOP 1, 10
WIDTH 1, 400
HEIGHT 1, 300
REM A moon drawn on a small picture, copied into an IMAGE and loaded as sprite 7.
PICTURE 20
WIDTH 20, 24
HEIGHT 20, 24
2D_TARGET_IS 20
2D_PEN_COLOR 0, 0, 0
2D_FILL_COLOR 0, 0, 0
2D_RECTANGLE 0, 0, 24, 24
2D_PEN_COLOR 255, 230, 0
2D_FILL_COLOR 255, 230, 0
2D_CIRCLE 12, 12, 10
IMAGE 21
2D_IMAGE_COPY 21, 0, 0, 24, 24
HIDE 20
SPRITE 7
SPRITE_IMAGE_LOAD 7, 21
SPRITE_POSITION 7, 360, 10
REM Sprite 1 is the ship, sprites 2 to 5 the rocks, sprite 6 a faded copy of the ship (lives).
SPRITE 1
SPRITE_FILE_LOAD 1, "ship.bmp"
SPRITE_SCALE 1, 1.5, 1.5
X% = 188
Y% = 260
SPRITE_POSITION 1, X%, Y%
FOR I% = 1 TO 4
  N% = I% + 1
  SPRITE N%
  SPRITE_FILE_LOAD N%, "rock.bmp"
  GOSUB NEW_ROCK
  RY%(I%) = 0 - 80 * I%
NEXT I%
REM The biggest rock is a little darker and slower.
SPRITE_SCALE 5, 2, 2
SPRITE_BRIGHTNESS 5, -40
SPRITE 6
SPRITE_FILE_LOAD 6, "ship.bmp"
SPRITE_CONTRAST 6, -100
SPRITE_POSITION 6, 4, 4
LIVES% = 3
SCORE% = 0
ON_KEY_DOWN 0, KEYS
ON_KEY_DOWN 1, KEYS
ON_CLOSE 0, CLOSED
SET_FOCUS 1
PLAYING% = 1
T = NUMBER_TICKS
WHILE PLAYING% = 1
  REM One frame every 30 milliseconds.
  T = T + 30
  WHILE NUMBER_TICKS < T
  END_WHILE
  FOR I% = 1 TO 4
    N% = I% + 1
    RY%(I%) = RY%(I%) + RV%(I%)
    IF RY%(I%) > 300
      SCORE% = SCORE% + 1
      GOSUB NEW_ROCK
    END_IF
    SPRITE_POSITION N%, RX%(I%), RY%(I%)
    IF ABS(RX%(I%) - X%) < 18 AND ABS(RY%(I%) - Y%) < 18
      LIVES% = LIVES% - 1
      GOSUB NEW_ROCK
      IF LIVES% = 0 THEN PLAYING% = 0
    END_IF
  NEXT I%
  CAPTION 0, "MERIDOLAN sprites - score " + STR$(SCORE%) + " - lives " + STR$(LIVES%)
END_WHILE
SPRITE_HIDE_ALL
SPRITE_SHOW 1
CAPTION 0, "MERIDOLAN sprites - game over, score " + STR$(SCORE%)
END

REM A rock starts again above the scene at a random place and speed.
NEW_ROCK:
RX%(I%) = INT(RND(380))
RY%(I%) = -24
RV%(I%) = 2 + INT(RND(4))
IF I% = 4 THEN RV%(I%) = 2
RETURN

KEYS:
K% = KEY_DOWN_CODE
IF K% = 37 THEN X% = MAX(X% - 8, 0)
IF K% = 39 THEN X% = MIN(X% + 8, 376)
IF K% = 38 THEN Y% = MAX(Y% - 8, 0)
IF K% = 40 THEN Y% = MIN(Y% + 8, 276)
SPRITE_POSITION 1, X%, Y%
RETURN

CLOSED:
TERMINATE
RETURN
