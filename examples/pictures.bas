REM A picture and its filters, and colours and hints on a few controls.
REM Run it from this folder (cd examples; meridolan pictures.bas): the picture
REM gradient.bmp lies beside it. Each button applies its filter once more;
REM black pixels never change. Rest the mouse on a control to read its hint;
REM the cursor shows a cross over the picture and a hand over the buttons.
LABEL GAM, CON, BRI, RELOAD
CAPTION 0, "MERIDOLAN pictures"
WIDTH 0, 400
HEIGHT 0, 240
COLOR 0, 230, 230, 250
PICTURE 1
LEFT 1, 10
TOP 1, 10
WIDTH 1, 128
HEIGHT 1, 80
FILE_LOAD 1, "gradient.bmp"
HINT 1, "gradient.bmp as the filters left it"
BUTTON 2
CAPTION 2, "Gamma"
LEFT 2, 160
TOP 2, 10
HINT 2, "GAMMA 1, 30"
BUTTON 3
CAPTION 3, "Contrast"
LEFT 3, 160
TOP 3, 45
HINT 3, "CONTRAST 1, 30"
BUTTON 4
CAPTION 4, "Brightness"
LEFT 4, 160
TOP 4, 80
HINT 4, "BRIGHTNESS 1, 20"
BUTTON 5
CAPTION 5, "Reload"
LEFT 5, 280
TOP 5, 10
HINT 5, "FILE_LOAD 1, " + CHR$(34) + "gradient.bmp" + CHR$(34)
PANEL 6
LEFT 6, 10
TOP 6, 120
WIDTH 6, 128
HEIGHT 6, 60
CAPTION 6, "A yellow panel"
COLOR 6, 255, 200, 0
EDIT 7
LEFT 7, 160
TOP 7, 120
WIDTH 7, 200
TEXT 7, "A green edit"
COLOR 7, 200, 255, 200
HINT 7, "COLOR 7, 200, 255, 200"
CHECK 8
LEFT 8, 160
TOP 8, 155
WIDTH 8, 200
CAPTION 8, "A blue check box"
COLOR 8, 180, 200, 255
FONT_BOLD 2
FONT_ITALIC 5
FONT_COLOR 5, 160, 0, 0
FONT_NAME 7, "DejaVu Serif"
FONT_SIZE 6, 11
FONT_BOLD 6
CURSOR_CROSS 1
CURSOR_POINT 2
CURSOR_POINT 3
CURSOR_POINT 4
CURSOR_POINT 5
CURSOR_BEAM 7
ON_CLICK 2, GAM
ON_CLICK 3, CON
ON_CLICK 4, BRI
ON_CLICK 5, RELOAD
END

GAM:
GAMMA 1, 30
RETURN

CON:
CONTRAST 1, 30
RETURN

BRI:
BRIGHTNESS 1, 20
RETURN

RELOAD:
FILE_LOAD 1, "gradient.bmp"
RETURN
